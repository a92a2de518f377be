#include "list_tile_data.h"

#include "assessments_routes.h"
#include "health_score_routes.h"
#include "workout_routes.h"

namespace kinu {

// The features without screens yet are named by the locations the host's start pages use; until a feature
// registers its routes there, its entry leads to "page not found".
const QList<ListTileData> &dashboardEntries()
{
    static const QList<ListTileData> entries = {
        {QStringLiteral("Assessments"), QStringLiteral("Assess your movement health with a short series of functional tests."),
         QStringLiteral("assets/icon_assessments.svg"), AssessmentsRoutes::list()},
        {QStringLiteral("Prescriptions"), QStringLiteral("See the best exercises for your body, based on your assessment results."),
         QStringLiteral("assets/icon_prescriptions.svg"), QStringLiteral("/prescriptions")},
        {QStringLiteral("Session Builder"), QStringLiteral("Create a session custom-tailored to challenge you at the right level."),
         QStringLiteral("assets/icon_plexo.svg"), WorkoutRoutes::builder()},
        {QStringLiteral("Your Sessions"), QStringLiteral("Choose a short pre-made session to improve how you feel, fast."),
         QStringLiteral("assets/icon_minis.svg"), WorkoutRoutes::minis()},
        {QStringLiteral("kinu Health Score"), QStringLiteral("Check in on your movement health to see where to focus next."),
         QStringLiteral("assets/icon-health-score.svg"), HealthScoreRoutes::healthScore()},
    };
    return entries;
}

} // namespace kinu
