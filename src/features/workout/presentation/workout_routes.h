#pragma once

#include <QString>

namespace kinu {

class RouteTable;

// The locations of the workout screens: the pre-made workouts, the session builder, and the loading screen and
// overview that both lead to.
struct WorkoutRoutes {
    static QString minis();
    static QString builder();
    static QString loading();
    static QString overview();
};

void registerWorkoutRoutes(RouteTable &table);

} // namespace kinu
