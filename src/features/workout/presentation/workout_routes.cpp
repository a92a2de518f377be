/*
 * Holds the location of each workout screen and ties it to a route name and a QML page. Other code
 * navigates by the WorkoutRoutes functions, so a location is written in one place only.
 */
#include "workout_routes.h"

#include "route_table.h"

namespace kinu {

namespace {
// Built during static initialization, so registerWorkoutRoutes must not be called from another
// file's static initializer.
const QString kPageFolder = QStringLiteral("qrc:/Kinu/Features/Workout/");
} // namespace

QString WorkoutRoutes::minis()
{
    return QStringLiteral("/minis");
}

QString WorkoutRoutes::builder()
{
    return QStringLiteral("/workout");
}

QString WorkoutRoutes::loading()
{
    return QStringLiteral("/plexo-session-loading");
}

QString WorkoutRoutes::overview()
{
    return QStringLiteral("/plexo-session-overview");
}

QString WorkoutRoutes::session()
{
    return QStringLiteral("/workout-session-screen");
}

void registerWorkoutRoutes(RouteTable &table)
{
    // Each name is its location without the leading slash. Only the builder and the pre-made
    // workouts fill the fourth field.
    table.add({WorkoutRoutes::builder(), QStringLiteral("workout"), kPageFolder + QStringLiteral("PlexoSessionInput.qml"),
               QStringLiteral("workout")});
    table.add({WorkoutRoutes::loading(), QStringLiteral("plexo-session-loading"), kPageFolder + QStringLiteral("PlexoSessionLoading.qml"), {}});
    table.add({WorkoutRoutes::overview(), QStringLiteral("plexo-session-overview"), kPageFolder + QStringLiteral("PlexoSessionOverview.qml"), {}});
    table.add({WorkoutRoutes::session(), QStringLiteral("workout-session-screen"), kPageFolder + QStringLiteral("WorkoutSessionScreen.qml"), {}});
    table.add({WorkoutRoutes::minis(), QStringLiteral("minis"), kPageFolder + QStringLiteral("WorkoutPregeneratedList.qml"),
               QStringLiteral("minis")});
}

} // namespace kinu
