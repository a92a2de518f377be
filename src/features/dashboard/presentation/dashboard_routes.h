/*
 * Declares the dashboard's location and the function that registers its route.
 */
#pragma once

#include <QString>

namespace kinu {

class RouteTable;

struct DashboardRoutes {
    static QString dashboard();
};

void registerDashboardRoutes(RouteTable &table);

} // namespace kinu
