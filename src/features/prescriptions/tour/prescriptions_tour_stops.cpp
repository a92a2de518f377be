// The prescriptions in the screenshot tour: the list for a user's flags, its empty, loading and error states, and
// the player in each of its states.

#include "player_controls.h"
#include "prescription_categories_view_model.h"
#include "prescription_overview_view_model.h"
#include "prescriptions_routes.h"
#include "tour.h"
#include "tour_moves.h"
#include "tour_stops.h"

#include <QAbstractItemModel>

namespace kinu {

namespace {

const QString kList = QStringLiteral("prescriptions");
const QString kPlayer = QStringLiteral("prescription");

// The prescriptions list for `userId`, whose answers are `answers`, opened from the dashboard.
PrescriptionCategoriesViewModel *openPrescriptions(Tour &t, QJsonObject keys, ScreenViewModel::Status status, const QList<Answer> &answers = {})
{
    const QString userId = keys.value("userId").toString(QStringLiteral("tour-prescriptions"));
    keys.insert("userId", userId);
    if (!openFromDashboard(t, std::move(keys), PrescriptionsRoutes::categories(),
                           [&] { return answers.isEmpty() || storeAnswers(t, userId, answers); }))
        return nullptr;
    return t.waitForScreen<PrescriptionCategoriesViewModel>(status);
}

std::function<bool(Tour &)> listStop(QJsonObject keys, ScreenViewModel::Status status, QList<Answer> answers = {})
{
    return [keys, status, answers](Tour &t) { return openPrescriptions(t, keys, status, answers) != nullptr; };
}

// The player on the first exercise of the list (red hips, knees and yellow ankles), as a tap on its card opens it;
// once it shows its exercise (the video playing), `more` on the player's view model.
std::function<bool(Tour &)> playerStop(std::function<void(PrescriptionOverviewViewModel &)> more = {})
{
    return [more](Tour &t) {
        PrescriptionCategoriesViewModel *list = openPrescriptions(t, {}, ScreenViewModel::Data, kFourFlags);
        if (!list)
            return false;
        QAbstractItemModel *segments = list->segments();
        if (segments->rowCount() == 0)
            return t.fail(QStringLiteral("the prescriptions list is empty"));
        const QModelIndex first = segments->index(0, 0);
        const QHash<int, QByteArray> roles = segments->roleNames();
        const int segmentId = segments->data(first, roles.key("bodySegmentId")).toInt();
        auto *exercises = segments->data(first, roles.key("exercises")).value<QAbstractItemModel *>();
        if (!exercises || exercises->rowCount() == 0)
            return t.fail(QStringLiteral("the first segment of the prescriptions list has no exercises"));
        const int exerciseId = exercises->index(0, 0).data(exercises->roleNames().key("exerciseId")).toInt();
        list->openExercise(segmentId, exerciseId);
        if (!t.waitForLocation(PrescriptionsRoutes::overview()))
            return false;
        PrescriptionOverviewViewModel *player = t.waitForScreen<PrescriptionOverviewViewModel>();
        if (!player || !t.waitUntilReady())
            return false;
        if (more)
            more(*player);
        return true;
    };
}

} // namespace

void registerPrescriptionsTourStops(TourStops &stops)
{
    stops.add(QStringLiteral("prescriptions"), kList, listStop({}, ScreenViewModel::Data, kFourFlags));
    stops.add(QStringLiteral("prescriptions-empty"), kList, listStop({{"userId", "tour-no-answers"}}, ScreenViewModel::Data));
    stops.add(QStringLiteral("prescriptions-loading"), kList, [](Tour &t) {
        return openPrescriptions(t, {{"apiBaseUrl", t.stalledBackendUrl()}}, ScreenViewModel::Loading) != nullptr;
    });
    stops.add(QStringLiteral("prescriptions-error"), kList, listStop({{"apiKey", kRefusedApiKey}}, ScreenViewModel::Error));
    stops.add(QStringLiteral("prescription-playing"), kPlayer, playerStop());
    stops.add(QStringLiteral("prescription-paused"), kPlayer, playerStop([](PrescriptionOverviewViewModel &player) { player.controls()->playPause(); }));
    stops.add(QStringLiteral("prescription-instructions"), kPlayer,
              playerStop([](PrescriptionOverviewViewModel &player) { player.controls()->toggleInstructions(); }));
    stops.add(QStringLiteral("prescription-preview"), kPlayer, playerStop([](PrescriptionOverviewViewModel &player) { player.next(); }));
    stops.add(QStringLiteral("prescription-audio-settings"), kPlayer,
              playerStop([](PrescriptionOverviewViewModel &player) { player.controls()->openAudioSettings(); }));
}

} // namespace kinu
