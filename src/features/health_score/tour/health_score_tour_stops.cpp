// The health score in the screenshot tour: scores and flags the backend derives from stored answers, a status it
// never gives, loading and error.

#include "health_score_routes.h"
#include "health_score_view_model.h"
#include "tour.h"
#include "tour_moves.h"
#include "tour_stops.h"

#include <QJsonArray>

namespace kinu {

namespace {

const QString kRoute = QStringLiteral("health-score");

HealthScoreViewModel *openHealthScore(Tour &t, QJsonObject keys, ScreenViewModel::Status status, const std::function<bool()> &before = {})
{
    if (!openFromDashboard(t, std::move(keys), HealthScoreRoutes::healthScore(), before))
        return nullptr;
    return t.waitForScreen<HealthScoreViewModel>(status);
}

// The health score of a user whose answers are `answers`; then `more` on its view model.
std::function<bool(Tour &)> healthScoreStop(const QString &userId, const QList<Answer> &answers,
                                            std::function<void(HealthScoreViewModel &)> more = {})
{
    return [userId, answers, more](Tour &t) {
        HealthScoreViewModel *screen =
            openHealthScore(t, {{"userId", userId}}, ScreenViewModel::Data, [&] { return storeAnswers(t, userId, answers); });
        if (screen && more)
            more(*screen);
        return screen != nullptr;
    };
}

// A fixed score and flags whose statuses the backend never gives (it only derives RED, YELLOW and GREEN): the
// screen's black square for any other status.
Tour::CannedResults unknownStatusHealthScore()
{
    const auto flag = [](int id, const char *status, const char *label) {
        return QJsonObject{{"body_segment_id", id}, {"status", status}, {"label", label}};
    };
    return {{QStringLiteral("/api/v1/movement_health/score"), QJsonObject{{"movement_health_score", 58}}},
            {QStringLiteral("/api/v1/body_segments/user_body_flags"),
             QJsonArray{flag(1, "GREEN", "Neck"), flag(2, "UNKNOWN", "Shoulders"), flag(5, "red", "Hips"), flag(6, "YELLOW", "Knees")}}};
}

} // namespace

void registerHealthScoreTourStops(TourStops &stops)
{
    stops.add(QStringLiteral("health-score"), kRoute, healthScoreStop(QStringLiteral("tour-health-four"), kFourFlags));
    stops.add(QStringLiteral("health-score-long"), kRoute, healthScoreStop(QStringLiteral("tour-health-long"), kSevenFlags));
    stops.add(QStringLiteral("health-score-expanded"), kRoute,
              healthScoreStop(QStringLiteral("tour-health-expanded"), kSevenFlags, [](HealthScoreViewModel &screen) { screen.toggleExpanded(); }));
    stops.add(QStringLiteral("health-score-zero"), kRoute, healthScoreStop(QStringLiteral("tour-health-zero"), {{1, "0", {}}, {4, "0", "0"}}));
    stops.add(QStringLiteral("health-score-full"), kRoute, healthScoreStop(QStringLiteral("tour-health-full"), {{1, "3", {}}, {4, "2", "2"}}));
    stops.add(QStringLiteral("health-score-unknown-status"), kRoute, [](Tour &t) {
        return openHealthScore(t, {{"apiBaseUrl", t.cannedBackendUrl(unknownStatusHealthScore())}}, ScreenViewModel::Data) != nullptr;
    });
    stops.add(QStringLiteral("health-score-loading"), kRoute, [](Tour &t) {
        return openHealthScore(t, {{"apiBaseUrl", t.stalledBackendUrl()}}, ScreenViewModel::Loading) != nullptr;
    });
    stops.add(QStringLiteral("health-score-error"), kRoute,
              [](Tour &t) { return openHealthScore(t, {{"apiKey", kRefusedApiKey}}, ScreenViewModel::Error) != nullptr; });
}

} // namespace kinu
