#include "directory_view_model.h"

#include "qml_container.h"
#include "route_provider.h"

namespace kinu {

void DirectoryViewModel::open(const QString &route)
{
    if (route == assessmentsRoute() || route == prescriptionsRoute())
        containerOf(this).read(routeProvider)->push(route);
}

} // namespace kinu
