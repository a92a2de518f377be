#pragma once

#include <QString>

namespace kinu {

class RouteTable;

// The locations of the workout screens: the pre-made workouts, the session builder, the loading screen and
// overview that both lead to, and the session itself.
struct WorkoutRoutes {
    static QString minis();
    static QString builder();
    static QString loading();
    static QString overview();
    static QString session();
};

void registerWorkoutRoutes(RouteTable &table);

} // namespace kinu
