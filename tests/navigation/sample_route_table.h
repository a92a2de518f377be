/*
 * Builds a table of sample routes for navigation tests, so that a router can be run without the
 * pages it names. The rows are plain text and are turned into route entries in one loop, with the
 * page address derived from the route name. Tests take the result as a shared, read-only table and
 * put it in place of the real one.
 */
#pragma once

#include "route_table.h"

#include <memory>

namespace kinu::testing {

// The module's fourteen routes, declared the way features declare theirs, with pages that need not exist:
// navigation is tested without any feature.
inline RouteTable sampleRouteTable()
{
    struct Row {
        const char *path;
        const char *name;
        const char *startingPage;
    };
    // Rows are added in this order. A part that begins with a colon stands for a value, so
    // "/assessment/3" fits "/assessment/:assessmentId".
    static const Row rows[] = {
        {"/", "directory", "directory"},
        {"/assessments", "assessments", "assessments"},
        {"/assessment/:assessmentId", "assessment", "assessment"},
        {"/assessment-confirm-screen", "assessment-confirm-screen", ""},
        {"/prescriptions", "prescriptions", "prescriptions"},
        {"/prescription", "prescription", ""},
        {"/workout", "workout", "workout"},
        {"/plexo-session-loading", "plexo-session-loading", ""},
        {"/plexo-session-overview", "plexo-session-overview", ""},
        {"/workout-session-screen", "workout-session-screen", ""},
        {"/minis", "minis", "minis"},
        {"/empty-keys", "empty-keys", ""},
        {"/movement-health-dashboard", "movement-health-dashboard", "movement-health-dashboard"},
        {"/health-score", "health-score", ""},
    };
    RouteTable table;
    // The page address follows from the name, not the path: "directory" with the path "/" gives
    // "qrc:/pages/directory.qml".
    for (const Row &row : rows)
        table.add({QLatin1String(row.path), QLatin1String(row.name), QStringLiteral("qrc:/pages/%1.qml").arg(QLatin1String(row.name)),
                   QLatin1String(row.startingPage)});
    return table;
}

// Each call builds a separate table, so tests share nothing, and the const pointer keeps a
// container from changing the one it was given.
inline std::shared_ptr<const RouteTable> sampleRoutes()
{
    return std::make_shared<const RouteTable>(sampleRouteTable());
}

} // namespace kinu::testing
