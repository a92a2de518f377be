#pragma once

// A workout session on the virtual clock: a sample workout served by the fake repository and generated as the
// overview would hold it, fake players with the exercises' spoken clips in the cache, a fake keep-awake, the
// workout routes, and the session's steps recorded with their times.

#include "audio_harness.h"
#include "fake_keep_awake.h"
#include "fake_video_player_service.h"
#include "fake_workout_repository.h"

#include "plexo_session_loading_controller.h"
#include "session_progress_store.h"
#include "selected_workout_id.h"
#include "timer_controller.h"
#include "usage_data_manager.h"
#include "module_keys_manager.h"
#include "route_provider.h"
#include "workout_routes.h"
#include "workout_session_controller.h"


namespace kinu::testing {

using namespace std::chrono_literals;

inline std::shared_ptr<const RouteTable> workoutRouteTable()
{
    auto routes = std::make_shared<RouteTable>();
    registerWorkoutRoutes(*routes);
    return routes;
}

inline WorkoutExercise exercise(const QString &name, int duration)
{
    WorkoutExercise e;
    e.duration = duration;
    e.exerciseData.name = name;
    e.exerciseData.exerciseAudioNameUrl = QStringLiteral("http://127.0.0.1:9/audio/%1-name.mp3").arg(name);
    e.exerciseData.exerciseAudioCueUrl = QStringLiteral("http://127.0.0.1:9/audio/%1-tips.mp3").arg(name);
    e.exerciseData.exerciseVideoUrl = QStringLiteral("http://127.0.0.1:9/video/%1.mp4").arg(name);
    return e;
}

inline WorkoutBlock block(const QString &name, int repetitions, QList<WorkoutExercise> exercises)
{
    WorkoutBlock b;
    b.blockName = name;
    b.numberOfRepetitions = repetitions;
    b.workoutExercises = std::move(exercises);
    return b;
}

// A: a1 30 s and a2 20 s once; B: b1 40 s twice.
inline Workout sampleWorkout()
{
    Workout w;
    w.id = 1;
    w.createdAt = w.updatedAt = QDateTime(QDate(2026, 12, 1), QTime(8, 30), Qt::UTC);
    w.workoutTemplateBody.workoutName = QStringLiteral("sample");
    w.workoutTemplateBody.workoutBlocks = {block("A", 1, {exercise("a1", 30), exercise("a2", 20)}), block("B", 2, {exercise("b1", 40)})};
    return w;
}

// One step as text: "phase 1/2 A", "coming a1 1/4", "exercise a1 3 to go", "complete 4".
inline QString stepText(const WorkoutSessionState &state)
{
    return std::visit(
        [](const auto &s) -> QString {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ShowPhase>)
                return QStringLiteral("phase %1/%2 %3").arg(s.currentBlock).arg(s.totalBlocks).arg(s.block.blockName);
            else if constexpr (std::is_same_v<S, ComingUp>)
                return QStringLiteral("coming %1 %2/%3").arg(s.workoutExercise.exerciseData.name).arg(s.currentNumberExercise).arg(s.totalExercises);
            else if constexpr (std::is_same_v<S, ShowExercise>)
                return QStringLiteral("exercise %1 %2 to go").arg(s.workoutExercise.exerciseData.name).arg(s.movesToGo);
            else
                return QStringLiteral("complete %1").arg(s.totalExercises);
        },
        state);
}

// Where a session harness keeps its session's progress: a folder of its own, unless it is given a store.
struct ProgressFolder {
    QTemporaryDir ownFolder;
    std::shared_ptr<SessionProgressStore> store;
    explicit ProgressFolder(std::shared_ptr<SessionProgressStore> given)
        : store(given ? std::move(given) : std::make_shared<SessionProgressStore>(ownFolder.path()))
    {
    }
};

// A session of `workout`, with the clips of its exercises cached, its steps recorded with the time they came.
struct SessionHarness : ProgressFolder, AudioHarness {
    std::shared_ptr<FakeWorkoutRepository> repository;
    QStringList steps;
    Millis startedAt{0};
    Subscription loading;
    Subscription session;

    std::shared_ptr<FakeKeepAwake> keepAwake;
    std::shared_ptr<FakeVideoPlayerService> video;

    explicit SessionHarness(const Workout &workout, std::shared_ptr<FakeWorkoutRepository> repo = std::make_shared<FakeWorkoutRepository>(),
                            std::shared_ptr<FakeKeepAwake> awake = std::make_shared<FakeKeepAwake>(),
                            std::shared_ptr<FakeVideoPlayerService> videos = std::make_shared<FakeVideoPlayerService>(),
                            std::shared_ptr<SessionProgressStore> progressStore = {})
        : ProgressFolder(std::move(progressStore)),
          AudioHarness({Override::value<std::shared_ptr<IWorkoutRepository>>(workoutRepositoryProvider, repo), overrideWith(awake),
                        overrideWith(videos), Override::value<std::shared_ptr<const RouteTable>>(routeTableProvider, workoutRouteTable()),
                        Override::value<std::shared_ptr<SessionProgressStore>>(sessionProgressStoreProvider, store)}),
          repository(repo), keepAwake(awake), video(videos)
    {
        repository->clock = clock;
        repository->workout = workout;
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("u1"),
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .startingPage = QStringLiteral("workout")});
        for (const WorkoutBlock &b : workout.workoutTemplateBody.workoutBlocks)
            for (const WorkoutExercise &e : b.workoutExercises) {
                cacheClip(e.exerciseData.exerciseAudioNameUrl);
                cacheClip(e.exerciseData.exerciseAudioCueUrl);
            }
        // The overview keeps the generated workout, as on screen.
        container->notifier(selectedWorkoutIdProvider).select(1);
        loading = container->listen(plexoSessionLoadingControllerProvider, [](auto &, auto &) {});
        clock->advance(10s);
        audio->events.clear();
    }

    void start()
    {
        startedAt = clock->now();
        session = container->listen(
            workoutSessionControllerProvider,
            [this](const WorkoutSessionState &, const WorkoutSessionState &next) {
                steps << QStringLiteral("%1 %2").arg((clock->now() - startedAt).count() / 1000).arg(stepText(next));
            },
            true);
    }
    WorkoutSessionController &controller() { return container->notifier(workoutSessionControllerProvider); }
    int completed() { return container->read(usageDataManagerProvider).workoutsCompleted; }
    QString display(int seconds) { return container->read(timerControllerProvider(seconds)).timeLeft; }
};


} // namespace kinu::testing
