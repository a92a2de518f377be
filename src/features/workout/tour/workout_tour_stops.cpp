// The workouts in the screenshot tour: the session builder with its questions, the loading screen, the overview,
// every step of a session and its dialogs, a kept session offered again, and the pre-made workouts.

#include "player_controls.h"
#include "resume_workout_view_model.h"
#include "selected_workout_id.h"
#include "session_builder_view_model.h"
#include "session_loading_view_model.h"
#include "session_overview_view_model.h"
#include "session_progress_store.h"
#include "tour.h"
#include "tour_moves.h"
#include "tour_stops.h"
#include "workout_pregenerated_view_model.h"
#include "workout_routes.h"
#include "workout_session_view_model.h"

#include <QJsonArray>

#include <algorithm>

namespace kinu {

namespace {

const QString kBuilder = QStringLiteral("workout");
const QString kLoading = QStringLiteral("plexo-session-loading");
const QString kOverview = QStringLiteral("plexo-session-overview");
const QString kSession = QStringLiteral("workout-session-screen");
const QString kMinis = QStringLiteral("minis");

// ---- the session builder, loading and overview

// The session builder with its questions loaded; then each (question, answer) of `answers` chosen and, when
// `open` is not -1, that question's tile opened.
std::function<bool(Tour &)> builderStop(const QList<std::pair<int, int>> &answers, int open = -1)
{
    return [answers, open](Tour &t) {
        t.sendKeys({{"startingPage", "workout"}});
        auto *builder = t.waitForScreen<SessionBuilderViewModel>();
        if (!builder)
            return false;
        for (const auto &[question, answer] : answers)
            builder->toggleAnswer(question, answer);
        if (open < 0)
            return true;
        // The tile is a QML component (ExpandedTile), so its function is called by name, and a name that is not
        // there fails the stop.
        const QString name = QStringLiteral("question%1").arg(open);
        QObject *tile = nullptr;
        if (!t.waitUntil(QStringLiteral("the question tile \"%1\"").arg(name), [&] { return (tile = t.onTop(name)) != nullptr; }))
            return false;
        return QMetaObject::invokeMethod(tile, "headerTapped") || t.fail(QStringLiteral("\"%1\" has no headerTapped()").arg(name));
    };
}

// The loading screen for the pre-made workout `templateId`, opened from the dashboard against `backendUrl`
// (the tour's backend when empty); waits until it shows `status`.
bool openWorkoutLoading(Tour &t, qint64 templateId, ScreenViewModel::Status status, const QString &backendUrl = {})
{
    QJsonObject keys;
    if (!backendUrl.isEmpty())
        keys.insert("apiBaseUrl", backendUrl);
    return openFromDashboard(t, keys, WorkoutRoutes::loading(),
                             [&] {
                                 t.module().container().notifier(selectedWorkoutIdProvider).select(templateId);
                                 return true;
                             })
           && t.waitForScreen<SessionLoadingViewModel>(status);
}

// The overview of a pre-made workout, reached through its loading screen.
SessionOverviewViewModel *openOverview(Tour &t)
{
    if (!openWorkoutLoading(t, 2, ScreenViewModel::Loading) || !t.waitForLocation(WorkoutRoutes::overview()))
        return nullptr;
    return t.waitForScreen<SessionOverviewViewModel>();
}

// ---- the session

// A session of a pre-made workout, started from its overview with GET STARTED; then `more` on the session's view
// model, and the wait until it shows `step`.
std::function<bool(Tour &)> sessionStop(WorkoutSessionViewModel::Step step, std::function<bool(Tour &, WorkoutSessionViewModel &)> more = {})
{
    return [step, more](Tour &t) {
        SessionOverviewViewModel *overview = openOverview(t);
        if (!overview)
            return false;
        overview->getStarted();
        if (!t.waitForLocation(WorkoutRoutes::session()))
            return false;
        auto *session = t.waitForScreen<WorkoutSessionViewModel>();
        if (!session || (more && !more(t, *session)))
            return false;
        return t.waitUntil(QStringLiteral("the session's %1 step").arg(QString::fromLatin1(QMetaEnum::fromType<WorkoutSessionViewModel::Step>().valueToKey(step))),
                           [&] { return session->step() == step; });
    };
}

// Moves a session on to its first exercise with the screens' next controls, and waits until it shows it (its
// video playing).
bool toFirstExercise(Tour &t, WorkoutSessionViewModel &session)
{
    session.phaseNext();
    session.comingUpNext();
    return t.waitUntil(QStringLiteral("the session's first exercise"), [&] { return session.step() == WorkoutSessionViewModel::Exercise; })
           && t.waitUntilReady();
}

// On the first exercise, once it shows, `then` on the session.
std::function<bool(Tour &, WorkoutSessionViewModel &)> onFirstExercise(std::function<void(WorkoutSessionViewModel &)> then)
{
    return [then](Tour &t, WorkoutSessionViewModel &session) {
        if (!toFirstExercise(t, session))
            return false;
        then(session);
        return true;
    };
}

// A session cut short on its first exercise (the module killed once it kept that step), then the module started
// again on `page`: its offer to go on shows at the top.
std::function<bool(Tour &)> interruptedSessionThen(const QString &page, const QString &location)
{
    return [page, location](Tour &t) {
        if (!sessionStop(WorkoutSessionViewModel::Exercise, toFirstExercise)(t))
            return false;
        const auto store = t.module().container().read(sessionProgressStoreProvider);
        if (!t.waitUntil(QStringLiteral("the session kept on its exercise"), [&] {
                const auto kept = store->load();
                return kept && kept->step == SessionProgress::kExercise;
            }))
            return false;
        t.restartModule();
        t.sendKeys({{"startingPage", page}});
        return t.waitForLocation(location) && t.waitUntil(QStringLiteral("the offer to resume the workout"), [&] {
                   auto *card = t.onTop<ResumeWorkoutViewModel>();
                   return card && card->shown();
               });
    };
}

// ---- the pre-made workouts

bool openMinis(Tour &t, QJsonObject keys, ScreenViewModel::Status status)
{
    return openFromDashboard(t, std::move(keys), WorkoutRoutes::minis()) && t.waitForScreen<WorkoutPregeneratedViewModel>(status);
}

// Host categories that the seed templates fill: "Lower Body Strength" and "Hip Opener" each in two of them.
const QJsonArray kTourCategories{QJsonObject{{"name", "Strength"}, {"tags", QJsonArray{"strength"}}},
                                 QJsonObject{{"name", "Lower body"}, {"tags", QJsonArray{"lower-body"}}},
                                 QJsonObject{{"name", "Mobility"}, {"tags", QJsonArray{"mobility"}}}};

} // namespace

void registerWorkoutTourStops(TourStops &stops)
{
    // ---- session builder, loading and overview
    stops.add(QStringLiteral("workout"), kBuilder, builderStop({}));
    stops.add(QStringLiteral("workout-time-open"), kBuilder, builderStop({}, 0));
    stops.add(QStringLiteral("workout-equipment-open"), kBuilder, builderStop({{0, 1}, {1, 0}, {1, 3}}, 1));
    stops.add(QStringLiteral("workout-body-area-open"), kBuilder, builderStop({{0, 1}, {1, 0}, {2, 2}}, 2));
    stops.add(QStringLiteral("workout-focus-open"), kBuilder, builderStop({{0, 1}, {1, 0}, {2, 2}, {3, 0}}, 3));
    stops.add(QStringLiteral("workout-build-disabled"), kBuilder, builderStop({{0, 2}}));
    stops.add(QStringLiteral("workout-build-enabled"), kBuilder, builderStop({{0, 2}, {1, 0}, {1, 1}, {1, 4}}));
    // The session built from those answers, as BUILD SESSION opens it: the builder's own overview.
    stops.add(QStringLiteral("workout-build-overview"), kOverview, [](Tour &t) {
        if (!builderStop({{0, 2}, {1, 0}, {1, 1}, {1, 4}})(t))
            return false;
        t.onTop<SessionBuilderViewModel>()->buildSession();
        return t.waitForLocation(WorkoutRoutes::overview()) && t.waitForScreen<SessionOverviewViewModel>();
    });
    stops.add(QStringLiteral("plexo-session-loading"), kLoading,
              [](Tour &t) { return openWorkoutLoading(t, 2, ScreenViewModel::Loading, t.stalledBackendUrl()); });
    stops.add(QStringLiteral("plexo-session-loading-error"), kLoading,
              [](Tour &t) { return openWorkoutLoading(t, 999, ScreenViewModel::Error); });
    stops.add(QStringLiteral("plexo-session-overview"), kOverview, [](Tour &t) { return openOverview(t) != nullptr; });

    // ---- the workout session
    using Step = WorkoutSessionViewModel;
    stops.add(QStringLiteral("workout-session-screen-phase"), kSession, sessionStop(Step::Phase));
    stops.add(QStringLiteral("workout-session-screen-coming-up"), kSession, sessionStop(Step::ComingUp, [](Tour &, WorkoutSessionViewModel &session) {
                  session.phaseNext();
                  return true;
              }));
    stops.add(QStringLiteral("workout-session-screen-exercise"), kSession, sessionStop(Step::Exercise, toFirstExercise));
    stops.add(QStringLiteral("workout-session-screen-exercise-paused"), kSession,
              sessionStop(Step::Exercise, onFirstExercise([](WorkoutSessionViewModel &session) { session.controls()->playPause(); })));
    stops.add(QStringLiteral("workout-session-screen-instructions"), kSession,
              sessionStop(Step::Exercise, onFirstExercise([](WorkoutSessionViewModel &session) { session.controls()->toggleInstructions(); })));
    stops.add(QStringLiteral("workout-session-screen-audio-settings"), kSession,
              sessionStop(Step::Exercise, onFirstExercise([](WorkoutSessionViewModel &session) { session.controls()->openAudioSettings(); })));
    stops.add(QStringLiteral("workout-session-screen-leave"), kSession,
              sessionStop(Step::Exercise, onFirstExercise([](WorkoutSessionViewModel &session) { session.exerciseBack(); })));
    stops.add(QStringLiteral("directory-resume-workout"), QStringLiteral("directory"),
              interruptedSessionThen(QStringLiteral("directory"), QStringLiteral("/")));
    stops.add(QStringLiteral("movement-health-dashboard-resume-workout"), QStringLiteral("movement-health-dashboard"),
              interruptedSessionThen(QStringLiteral("movement-health-dashboard"), QStringLiteral("/movement-health-dashboard")));
    stops.add(QStringLiteral("workout-session-screen-resumed"), kSession, [](Tour &t) {
        if (!interruptedSessionThen(QStringLiteral("directory"), QStringLiteral("/"))(t))
            return false;
        t.onTop<ResumeWorkoutViewModel>()->resume();
        return t.waitForLocation(WorkoutRoutes::session()) && t.waitForScreen<WorkoutSessionViewModel>();
    });
    // Next through every exercise: the last one's next completes the session.
    stops.add(QStringLiteral("workout-session-screen-complete"), kSession,
              sessionStop(Step::Complete, onFirstExercise([](WorkoutSessionViewModel &session) {
                  for (int i = 0; i < 50 && session.step() != WorkoutSessionViewModel::Complete; ++i) {
                      session.next();
                      session.phaseNext();
                      session.comingUpNext();
                  }
              })));
    stops.add(QStringLiteral("plexo-session-overview-video"), kOverview, [](Tour &t) {
        SessionOverviewViewModel *overview = openOverview(t);
        if (overview)
            overview->showVideoDialog(1, 0);
        return overview != nullptr;
    });

    // ---- pre-made workouts
    stops.add(QStringLiteral("minis"), kMinis, [](Tour &t) { return openMinis(t, {}, ScreenViewModel::Data); });
    stops.add(QStringLiteral("minis-categories"), kMinis,
              [](Tour &t) { return openMinis(t, {{"workout_categories", kTourCategories}}, ScreenViewModel::Data); });
    // The same, scrolled to the end once laid out: the category rows.
    stops.add(QStringLiteral("minis-categories-scrolled"), kMinis, [](Tour &t) {
        if (!openMinis(t, {{"workout_categories", kTourCategories}}, ScreenViewModel::Data) || !t.waitUntilReady())
            return false;
        QObject *scroller = t.onTop(QStringLiteral("workoutsScroller"));
        if (!scroller)
            return t.fail(QStringLiteral("the pre-made workouts have no \"workoutsScroller\""));
        const qreal end = scroller->property("contentHeight").toReal() - scroller->property("height").toReal();
        return scroller->setProperty("contentY", std::max(end, 0.0)) || t.fail(QStringLiteral("\"workoutsScroller\" cannot be scrolled"));
    });
    // Both lists empty: nothing to show at all.
    stops.add(QStringLiteral("minis-empty"), kMinis, [](Tour &t) {
        const QString url = t.cannedBackendUrl({{QStringLiteral("/api/v1/workout_templates/list"), QJsonArray{}}});
        return openMinis(t, {{"apiBaseUrl", url}}, ScreenViewModel::Data);
    });
    stops.add(QStringLiteral("minis-loading"), kMinis,
              [](Tour &t) { return openMinis(t, {{"apiBaseUrl", t.stalledBackendUrl()}}, ScreenViewModel::Loading); });
    stops.add(QStringLiteral("minis-error"), kMinis, [](Tour &t) { return openMinis(t, {{"apiKey", kRefusedApiKey}}, ScreenViewModel::Error); });
}

} // namespace kinu
