#pragma once

#include <QString>

namespace kinu {

class RouteTable;

// The locations of the prescription screens: the list by body segment and the player opened from it.
struct PrescriptionsRoutes {
    static QString categories();
    static QString overview();
};

void registerPrescriptionsRoutes(RouteTable &table);

} // namespace kinu
