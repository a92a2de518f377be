/*
 * Registers the directory's QML screen in the route table at the root location.
 */
#include "directory_routes.h"

#include "route_table.h"
#include "routes.h"

namespace kinu {

void registerDirectoryRoutes(RouteTable &table)
{
    table.add({kRootLocation, QStringLiteral("directory"), QStringLiteral("qrc:/Kinu/Features/Directory/DirectoryScreen.qml"),
               QStringLiteral("directory")});
}

} // namespace kinu
