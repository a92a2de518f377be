#pragma once

#include <QString>

namespace kinu {

class RouteTable;

// The locations of the health score screens.
struct HealthScoreRoutes {
    static QString healthScore();
};

void registerHealthScoreRoutes(RouteTable &table);

} // namespace kinu
