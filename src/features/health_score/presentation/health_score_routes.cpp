/*
 * Ties the health score location to its QML screen with a single route table entry, the path being
 * spelled in one function only.
 */
#include "health_score_routes.h"

#include "route_table.h"

namespace kinu {

QString HealthScoreRoutes::healthScore()
{
    return QStringLiteral("/health-score");
}

void registerHealthScoreRoutes(RouteTable &table)
{
    table.add({HealthScoreRoutes::healthScore(), QStringLiteral("health-score"),
               QStringLiteral("qrc:/Kinu/Features/HealthScore/HealthScoreScreen.qml"), QString()});
}

} // namespace kinu
