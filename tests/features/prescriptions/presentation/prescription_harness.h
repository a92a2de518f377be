#pragma once

// The prescription player on the virtual clock: segments served by a fake repository and loaded as the
// prescriptions screen holds them, fake players with the exercises' spoken clips in the cache, a fake keep-awake,
// the prescription routes, and what the player shows recorded with the second it came.

#include "fake_exercises_repository.h"
#include "fake_keep_awake.h"
#include "fake_video_player_service.h"
#include "features/exercise_player/presentation/cue_harness.h"

#include "module_keys_manager.h"
#include "prescription_audio_player_controller.h"
#include "prescription_categories_controller.h"
#include "prescription_overview_controller.h"
#include "prescriptions_routes.h"
#include "route_provider.h"
#include "selected_prescribed_exercise_index.h"
#include "timer_controller.h"

namespace kinu::testing {

using namespace std::chrono_literals;

inline std::shared_ptr<const RouteTable> prescriptionRouteTable()
{
    auto routes = std::make_shared<RouteTable>();
    registerPrescriptionsRoutes(*routes);
    return routes;
}

inline QString nameClipOf(const QString &name) { return QStringLiteral("http://127.0.0.1:9/audio/%1-name.mp3").arg(name); }
inline QString tipsClipOf(const QString &name) { return QStringLiteral("http://127.0.0.1:9/audio/%1-tips.mp3").arg(name); }

inline PrescribedExercise prescribed(int id, const QString &name, int duration)
{
    PrescribedExercise e;
    e.id = id;
    e.name = name;
    e.recommendedDuration = duration;
    e.exerciseVideo = QStringLiteral("http://127.0.0.1:9/video/%1.mp4").arg(name);
    e.exerciseAudioName = nameClipOf(name);
    e.exerciseAudioCue = tipsClipOf(name);
    return e;
}

inline BodySegmentExercise segment(int id, const QString &label, QList<PrescribedExercise> exercises)
{
    return BodySegmentExercise{id, QStringLiteral("RED"), label, std::move(exercises)};
}

// Hips (5): a 10 s, b 6 s; Knees (7): nothing; Ankles (9): c 8 s.
inline QList<BodySegmentExercise> sampleSegments()
{
    return {segment(5, "Hips", {prescribed(1, "a", 10), prescribed(2, "b", 6)}), segment(7, "Knees", {}),
            segment(9, "Ankles", {prescribed(3, "c", 8)})};
}

// What the player shows as text: "a" (the exercise playing), "preview b".
inline QString shownText(const PrescriptionOverviewState &state)
{
    if (const auto *preview = std::get_if<PrescribedExercisePreview>(&state))
        return QStringLiteral("preview ") + preview->prescribedExercise.name;
    return std::get<PrescribedExerciseInfo>(state).prescribedExercise.name;
}

struct PrescriptionHarness : CueHarness {
    std::shared_ptr<FakeExercisesRepository> repository;
    std::shared_ptr<FakeKeepAwake> keepAwake;
    // What the player showed, with the second since start(): "0 b", "7 preview c".
    QStringList shown;
    Millis startedAt{0};
    Subscription categories;
    Subscription player;

    std::shared_ptr<FakeVideoPlayerService> video;

    explicit PrescriptionHarness(QList<BodySegmentExercise> segments = sampleSegments(),
                                 std::shared_ptr<FakeExercisesRepository> repo = std::make_shared<FakeExercisesRepository>(),
                                 std::shared_ptr<FakeKeepAwake> awake = std::make_shared<FakeKeepAwake>(),
                                 std::shared_ptr<FakeVideoPlayerService> videos = std::make_shared<FakeVideoPlayerService>())
        : CueHarness({Override::value<std::shared_ptr<IExercisesRepository>>(exercisesRepositoryProvider, repo), overrideWith(awake),
                      overrideWith(videos), Override::value<std::shared_ptr<const RouteTable>>(routeTableProvider, prescriptionRouteTable())}),
          repository(repo), keepAwake(awake), video(videos)
    {
        repository->segments = segments;
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("u1"),
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .startingPage = QStringLiteral("prescriptions")});
        for (const BodySegmentExercise &s : segments)
            for (const PrescribedExercise &e : s.prescribedExecises) {
                cacheClip(e.exerciseAudioName);
                cacheClip(e.exerciseAudioCue);
            }
        // The prescriptions screen holds the list the pick is made on.
        categories = container->listen(prescriptionCategoriesControllerProvider, [](auto &, auto &) {});
        clock->advance(0ms);
    }

    // A tap on an exercise, as the prescriptions screen makes it.
    void pick(int bodySegmentId, int exerciseId)
    {
        container->invalidate(prescriptionOverviewControllerProvider);
        container->notifier(selectedPrescribedExerciseIndexProvider).select(bodySegmentId, exerciseId);
    }
    // The player screen opens: it observes the player, which starts.
    void start()
    {
        startedAt = clock->now();
        player = container->listen(
            prescriptionOverviewControllerProvider,
            [this](const PrescriptionOverviewState &, const PrescriptionOverviewState &next) { record(next); }, true);
    }
    void record(const PrescriptionOverviewState &state)
    {
        shown << QStringLiteral("%1 %2").arg((clock->now() - startedAt).count() / 1000).arg(shownText(state));
    }
    // The player screen goes.
    void leave()
    {
        player = {};
        QCoreApplication::processEvents();
    }
    // Lets the bundled sounds load and forgets what the set-up logged.
    void settle()
    {
        clock->advance(0ms);
        audio->events.clear();
    }

    PrescriptionOverviewController &controller() { return container->notifier(prescriptionOverviewControllerProvider); }
    PrescriptionAudioPlayerController &cues() { return container->notifier(prescriptionAudioPlayerControllerProvider); }
    AudioSettingsController &prescriptionSettings() { return container->notifier(prescriptionAudioSettingsControllerProvider); }
    QString display(int seconds) { return container->read(timerControllerProvider(seconds)).timeLeft; }

    // Moves the clock on second by second, noting each sound that starts and each change of what the player shows
    // with the second since start(): "6 play half-way", "11 preview c".
    QStringList run(int seconds)
    {
        QStringList timeline;
        const qsizetype shownBefore = shown.size();
        qsizetype playedBefore = played().size();
        for (int i = 0; i < seconds; ++i) {
            clock->advance(1s);
            const QStringList nowPlayed = played();
            const int second = int((clock->now() - startedAt).count() / 1000);
            for (qsizetype p = playedBefore; p < nowPlayed.size(); ++p)
                timeline << QStringLiteral("%1 play %2").arg(second).arg(nowPlayed.at(p));
            playedBefore = nowPlayed.size();
        }
        for (qsizetype s = shownBefore; s < shown.size(); ++s)
            timeline << shown.at(s);
        return timeline;
    }
};

} // namespace kinu::testing
