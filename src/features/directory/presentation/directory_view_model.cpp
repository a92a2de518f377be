/*
 * Supplies the assessments location and pushes the route of a chosen entry.
 */
#include "directory_view_model.h"

#include "assessments_routes.h"
#include "qml_container.h"
#include "route_provider.h"

namespace kinu {

QString DirectoryViewModel::assessmentsRoute() const
{
    return AssessmentsRoutes::list();
}

void DirectoryViewModel::open(const QString &route)
{
    // Only the two entries' own locations are pushed; another string is ignored.
    if (route == assessmentsRoute() || route == prescriptionsRoute())
        containerOf(this).read(routeProvider)->push(route);
}

} // namespace kinu
