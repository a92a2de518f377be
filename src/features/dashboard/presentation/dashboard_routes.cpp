/*
 * Gives the dashboard's location in one place and registers it in the route table with the QML
 * screen it opens.
 */
#include "dashboard_routes.h"

#include "route_table.h"

namespace kinu {

QString DashboardRoutes::dashboard()
{
    return QStringLiteral("/movement-health-dashboard");
}

void registerDashboardRoutes(RouteTable &table)
{
    table.add({DashboardRoutes::dashboard(), QStringLiteral("movement-health-dashboard"),
               QStringLiteral("qrc:/Kinu/Features/Dashboard/MovementHealthDashboard.qml"), QStringLiteral("movement-health-dashboard")});
}

} // namespace kinu
