// Whole workout sessions walked through the session screen's view model with its screens' observers present, as
// QML has them (the step's TimerText and video), on the virtual clock: every second of a workout with equal
// lengths in a row, a repeated block and a block that never plays; next, previous and restart while paused; the
// dialogs in an exercise's first second; focus loss on every kind of step; a failed start followed by a good one;
// and silence after leaving.

#include "features/exercise_player/presentation/player_screen.h"
#include "session_harness.h"

#include "plexo_session_loading_controller.h"
#include "router.h"
#include "session_to_resume.h"
#include "workout_session_view_model.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

using Step = WorkoutSessionViewModel::Step;

// A block repeated 0 times first (it never plays), A with two exercises of equal length, B repeated twice.
Workout walkWorkout()
{
    Workout w;
    w.id = 1;
    w.workoutTemplateBody.workoutName = QStringLiteral("walk");
    w.workoutTemplateBody.workoutBlocks = {block("Warm up", 0, {exercise("w1", 10)}),
                                           block("A", 1, {exercise("a1", 30), exercise("a2", 30)}),
                                           block("B", 2, {exercise("b1", 40)})};
    return w;
}

struct SessionScreen : PlayerScreen<WorkoutSessionViewModel> {
    explicit SessionScreen(SessionHarness &h)
        : PlayerScreen(*h.container, h.video,
                       [](const WorkoutSessionViewModel &vm) {
                           return vm.step() == Step::Exercise ? vm.duration() : vm.step() == Step::Complete ? 0 : vm.seconds();
                       },
                       [](const WorkoutSessionViewModel &vm) { return vm.videoUrl(); })
    {
    }
};

// One line of what the screen shows: "exercise a1 0:27 running awake playing".
QString seen(SessionScreen &screen, SessionHarness &h)
{
    const WorkoutSessionViewModel &vm = *screen.vm;
    static const char *steps[] = {"phase", "coming", "exercise", "complete"};
    QString what = QString::fromLatin1(steps[vm.step()]);
    if (vm.step() == Step::Phase)
        what += QLatin1Char(' ') + vm.phaseName();
    else if (vm.step() != Step::Complete)
        what += QLatin1Char(' ') + vm.exerciseName();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(what, screen.shownTime(), vm.controls()->running() ? "running" : "held", h.keepAwake->isAwake() ? "awake" : "asleep",
             screen.videoState());
}

// Moves the clock on, a turn of the event loop after each step of it, as a running module does.
void run(SessionHarness &h, Millis by, Millis step = 100ms)
{
    for (Millis done{0}; done < by; done += step) {
        h.clock->advance(std::min(step, by - done));
        QCoreApplication::processEvents();
    }
}

// A screen on the second exercise (a2, 30 s, the same length as a1 before it), `into` after it began.
struct OnSecondExercise {
    SessionHarness h{walkWorkout()};
    std::unique_ptr<SessionScreen> screen;
    explicit OnSecondExercise(Millis into = 2s)
    {
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        screen = std::make_unique<SessionScreen>(h);
        run(h, 45s + into);
        QCOMPARE(screen->vm->exerciseName(), QStringLiteral("a2"));
    }
    WorkoutSessionViewModel &vm() { return *screen->vm; }
};

// Closes the dialog over the exercise: "stay" (the leave dialog's stay and finish), "confirm", "close" or "outside"
// (a tap beside the audio dialog).
void closeDialog(WorkoutSessionViewModel &vm, const QString &with)
{
    PlayerControls *controls = vm.controls();
    if (with == "stay")
        vm.stayAndFinish();
    else if (with == "confirm")
        controls->confirmAudioSettings();
    else if (with == "close")
        controls->closeAudioSettings();
    else
        controls->dismissAudioSettings();
}

} // namespace

class TestWorkoutSessionWalk : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // Every half second of a whole workout: the step, its countdown as the screen shows it, the running flag, the
    // screen kept awake and the video, then each sound with the second it started.
    void everySecondOfAWholeWorkout()
    {
        SessionHarness h(walkWorkout());
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        SessionScreen screen(h);
        QCOMPARE(screen.vm->phaseTitle(), QStringLiteral("PHASE 2 / 3"));

        // Expected: each step with its length; the countdown shows the length, then one less each second.
        struct Expected {
            QString what;
            int seconds;
            bool video;
        };
        const QList<Expected> plan{{"phase A", 5, false},  {"coming a1", 5, true}, {"exercise a1", 30, true}, {"coming a2", 5, true},
                                   {"exercise a2", 30, true}, {"phase B", 5, false}, {"coming b1", 5, true}, {"exercise b1", 40, true},
                                   {"coming b1", 5, true},   {"exercise b1", 40, true}};
        QStringList expected, actual;
        run(h, 500ms);
        for (const Expected &step : plan)
            for (int s = 0; s < step.seconds; ++s) {
                expected << QStringLiteral("%1 %2 running awake %3").arg(step.what, durationString(step.seconds - s), step.video ? "playing" : "none");
                actual << seen(screen, h);
                run(h, 1s);
            }
        QCOMPARE(actual, expected);
        QCOMPARE(seen(screen, h), QStringLiteral("complete  held asleep none"));
        QCOMPARE(h.completed(), 1);
    }

    // The sounds of the same walk, each with the second it began.
    void soundsOfAWholeWorkout()
    {
        SessionHarness h(walkWorkout());
        SessionScreen screen(h);
        QStringList timeline;
        qsizetype heard = 0;
        // What started within half a second of each whole second counts for that second.
        const auto note = [&](int second) {
            const QStringList played = h.played();
            for (; heard < played.size(); ++heard)
                timeline << QStringLiteral("%1 %2").arg(second).arg(played.at(heard));
        };
        run(h, 500ms);
        note(0);
        for (int second = 1; second < 180; ++second) {
            run(h, 1s);
            note(second);
        }
        QCOMPARE(timeline, (QStringList{"0 welcome", "10 a1-name.mp3", "13 a1-tips.mp3", "25 half-way", "37 countdown",
                                        "45 a2-name.mp3", "48 a2-tips.mp3", "60 half-way", "72 countdown", "85 b1-name.mp3",
                                        "88 b1-tips.mp3", "105 half-way", "122 countdown", "130 b1-name.mp3", "133 b1-tips.mp3",
                                        "150 half-way", "167 countdown", "170 complete"}));
    }

    // Next, previous and restart while paused: the step they lead to runs, its countdown from the full length, its
    // video plays, and the play control shows it running.
    void movesWhilePaused_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("then");     // what shows right after the move
        QTest::addColumn<QString>("later");    // and 2.5 s later
        QTest::newRow("next") << "next" << "coming a2 0:05 running awake playing" << "coming a2 0:03 running awake playing";
        QTest::newRow("previous") << "previous" << "exercise a1 0:30 running awake playing"
                                  << "exercise a1 0:28 running awake playing";
        QTest::newRow("restart") << "restart" << "exercise a2 0:30 running awake playing" << "exercise a2 0:28 running awake playing";
        QTest::newRow("next from a1 onto a2 of the same length, through its preview")
            << "next-through" << "exercise a2 0:30 running awake playing" << "exercise a2 0:28 running awake playing";
    }
    void movesWhilePaused()
    {
        QFETCH(QString, move);
        QFETCH(QString, then);
        QFETCH(QString, later);
        SessionHarness h(walkWorkout());
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        SessionScreen screen(h);
        WorkoutSessionViewModel &vm = *screen.vm;
        run(h, move.startsWith("next") ? 12s : 47s); // 2 s into a1, or into a2
        vm.controls()->playPause();
        QVERIFY(!vm.controls()->running());
        QCOMPARE(screen.videoState(), QStringLiteral("paused"));
        if (move == "next" || move == "next-through")
            vm.next();
        else if (move == "previous")
            vm.previousDoubleTapped();
        else
            vm.previous();
        if (move == "next-through") {
            run(h, 5s); // the preview of a2 plays out
            QCOMPARE(vm.step(), Step::Exercise);
        }
        QCoreApplication::processEvents();
        QCOMPARE(seen(screen, h), then);
        run(h, 2500ms);
        QCOMPARE(seen(screen, h), later);
    }

    // Each dialog opened in the exercise's first second holds it; closing it the way that resumes lets it run on
    // from where it was held; a tap beside the audio dialog leaves it held.
    void dialogsInTheFirstSecond_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("runsAfter");
        QTest::newRow("leave, stay") << "leave" << "stay" << true;
        QTest::newRow("audio, confirm") << "audio" << "confirm" << true;
        QTest::newRow("audio, close") << "audio" << "close" << true;
        QTest::newRow("audio, beside") << "audio" << "outside" << false;
    }
    void dialogsInTheFirstSecond()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, closeWith);
        QFETCH(bool, runsAfter);
        OnSecondExercise s(400ms);
        PlayerControls *controls = s.vm().controls();
        dialog == "leave" ? s.vm().exerciseBack() : controls->openAudioSettings();
        QCOMPARE(seen(*s.screen, s.h), QStringLiteral("exercise a2 0:30 held asleep paused"));
        run(s.h, 10s);
        QCOMPARE(s.screen->shownTime(), QStringLiteral("0:30"));
        closeDialog(s.vm(), closeWith);
        QCOMPARE(controls->running(), runsAfter);
        run(s.h, 700ms); // the rest of the first second
        QCOMPARE(s.screen->shownTime(), runsAfter ? QStringLiteral("0:29") : QStringLiteral("0:30"));
        QCOMPARE(s.screen->videoState(), runsAfter ? QStringLiteral("playing") : QStringLiteral("paused"));
    }

    // Focus loss holds every kind of step, its sounds included. When focus comes back, a title or a preview goes
    // on with the sound it held (the welcome, still sounding); an exercise stays held until the user resumes it.
    void focusLossOnEveryStep_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QStringList>("resumed");
        QTest::newRow("phase title") << 2500 << "phase A 0:03 held asleep none" << "phase A 0:03 running awake none" << QStringList{"welcome"};
        QTest::newRow("preview") << 7500 << "coming a1 0:03 held asleep paused" << "coming a1 0:03 running awake playing"
                                 << QStringList{"welcome"};
        QTest::newRow("exercise, first second") << 10400 << "exercise a1 0:30 held asleep paused" << "exercise a1 0:30 held asleep paused"
                                                << QStringList{};
        QTest::newRow("exercise") << 20400 << "exercise a1 0:20 held asleep paused" << "exercise a1 0:20 held asleep paused"
                                  << QStringList{};
    }
    void focusLossOnEveryStep()
    {
        QFETCH(int, atMs);
        QFETCH(QString, lost);
        QFETCH(QString, back);
        QFETCH(QStringList, resumed);
        SessionHarness h(walkWorkout());
        SessionScreen screen(h);
        run(h, Millis(atMs));
        screen.vm->controls()->focusLost();
        run(h, 30s);
        QCOMPARE(seen(screen, h), lost);
        const qsizetype sounds = h.played().size();
        screen.vm->controls()->focusGained();
        QCOMPARE(seen(screen, h), back);
        QCOMPARE(h.played().mid(sounds), resumed);
    }

    // Back on the first phase shown leaves without asking; on a later phase whose block shares the first block's
    // name it goes back to the exercise before.
    void phaseBackComparesPositions()
    {
        Workout w = walkWorkout();
        w.workoutTemplateBody.workoutBlocks.append(block("A", 1, {exercise("c1", 20)}));
        w.workoutTemplateBody.workoutBlocks.insert(3, block("Between", 1, {exercise("x1", 10)}));
        SessionHarness h(w);
        h.container->read(routeProvider)->push(WorkoutRoutes::builder());
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        SessionScreen screen(h);
        screen.vm->phaseNext();
        screen.vm->comingUpNext();
        // Through a1, a2, b1 and b1 to x1.
        for (int i = 0; i < 4; ++i) {
            screen.vm->next();
            while (screen.vm->step() != Step::Exercise)
                screen.vm->step() == Step::Phase ? screen.vm->phaseNext() : screen.vm->comingUpNext();
        }
        QCOMPARE(screen.vm->exerciseName(), QStringLiteral("x1"));
        screen.vm->next();
        QCOMPARE(screen.vm->step(), Step::Phase);
        QCOMPARE(screen.vm->phaseName(), QStringLiteral("A"));
        screen.vm->phaseBack();
        QCOMPARE(screen.vm->step(), Step::Exercise);
        QCOMPARE(screen.vm->exerciseName(), QStringLiteral("x1"));
        QCOMPARE(h.container->read(routeProvider)->currentLocation(), WorkoutRoutes::session());
    }

    // A start that fails (no workout generated) shows the error; a good workout afterwards in the same module
    // plays.
    void failedStartThenAGoodOne()
    {
        SessionHarness h(walkWorkout());
        h.repository->failures.insert(QStringLiteral("workout"), QStringLiteral("no workout today"));
        h.container->invalidate(plexoSessionLoadingControllerProvider);
        run(h, 10s);
        {
            SessionScreen failed(h);
            QCOMPARE(failed.vm->status(), ScreenViewModel::Error);
            failed.leave();
        }
        h.repository->failures.clear();
        h.container->invalidate(plexoSessionLoadingControllerProvider);
        run(h, 10s);
        SessionScreen screen(h);
        QCOMPARE(screen.vm->status(), ScreenViewModel::Data);
        run(h, 12s);
        QCOMPARE(seen(screen, h), QStringLiteral("exercise a1 0:28 running awake playing"));
    }

    // A video that finishes loading after its step was held stays paused, whoever held it and whenever its player
    // was made (with the step, or anew by a double tap back onto an exercise); it plays once the hold goes.
    void videoReadyAfterTheHold_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("video"); // the exercise whose video loads late
        QTest::newRow("paused in the exercise's first second") << 10200 << "user" << "a1";
        QTest::newRow("the audio dialog") << 10200 << "audio" << "a1";
        QTest::newRow("the leave dialog") << 10200 << "leave" << "a1";
        QTest::newRow("focus loss on an exercise") << 10200 << "focus" << "a1";
        QTest::newRow("focus loss on a preview") << 5200 << "focus" << "a1";
        QTest::newRow("a double tap back, paused at once") << 50000 << "double tap" << "a1";
    }
    void videoReadyAfterTheHold()
    {
        QFETCH(int, atMs);
        QFETCH(QString, hold);
        QFETCH(QString, video);
        SessionHarness h(walkWorkout());
        const QString url = exercise(video, 0).exerciseData.exerciseVideoUrl;
        if (hold != "double tap")
            h.video->initialization.insert(url, FakeVideoPlayer::Initialization::Manual);
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        SessionScreen screen(h);
        WorkoutSessionViewModel &vm = *screen.vm;
        PlayerControls &controls = *vm.controls();
        run(h, Millis(atMs));
        if (hold == "double tap") {
            h.video->initialization.insert(url, FakeVideoPlayer::Initialization::Manual);
            vm.previousDoubleTapped();
            QCOMPARE(vm.exerciseName(), video);
        }
        if (hold == "user" || hold == "double tap")
            controls.playPause();
        else if (hold == "audio")
            controls.openAudioSettings();
        else if (hold == "leave")
            vm.exerciseBack();
        else
            controls.focusLost();
        QCOMPARE(screen.stateOnceLoaded([&h](Millis by) { run(h, by); }), QStringLiteral("paused"));
        QVERIFY(!controls.running());

        if (hold == "audio")
            controls.closeAudioSettings();
        else if (hold == "leave")
            vm.stayAndFinish();
        else if (hold == "focus") {
            controls.focusGained();
            if (vm.step() == Step::Exercise)
                controls.playPause(); // back on an exercise, the user resumes it
        } else
            controls.playPause();
        QVERIFY(controls.running());
        QCOMPARE(screen.videoState(), QStringLiteral("playing"));
    }

    // A session taken up again opens with its video held while it loads: on an exercise, until the user plays it.
    // Taken up on a title or a preview, which have no play control, it goes on by itself. Either way it plays to
    // its completion through the screen's controls alone.
    void takenUpAndPlayedToTheEnd_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("opens");
        QTest::newRow("a phase title") << SessionProgress::kPhase << 2 << 3 << "phase B 0:03 running awake none";
        QTest::newRow("a preview") << SessionProgress::kComingUp << 1 << 3 << "coming a2 0:03 running awake playing";
        QTest::newRow("an exercise") << SessionProgress::kExercise << 1 << 20 << "exercise a2 0:20 held asleep paused";
    }
    void takenUpAndPlayedToTheEnd()
    {
        QFETCH(QString, step);
        QFETCH(int, index);
        QFETCH(int, secondsLeft);
        QFETCH(QString, opens);
        SessionHarness h(walkWorkout());
        for (const QString &name : {"a1", "a2", "b1"})
            h.video->initialization.insert(exercise(name, 0).exerciseData.exerciseVideoUrl, FakeVideoPlayer::Initialization::Manual);
        h.container->notifier(sessionToResumeProvider)
            .offer(SessionProgress{.userId = QStringLiteral("u1"), .workout = walkWorkout(), .exerciseIndex = index, .step = step,
                                   .secondsLeft = secondsLeft, .paused = true, .savedAt = QDateTime::currentDateTimeUtc()});
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        SessionScreen screen(h);
        run(h, 100ms);
        screen.finishLoadingVideo();
        QCOMPARE(seen(screen, h), opens);
        // The user plays on whatever the screen holds, as often as it is held; the players load as they show.
        for (int second = 0; second < 400 && screen.vm->step() != Step::Complete; ++second) {
            screen.finishLoadingVideo();
            if (!screen.vm->controls()->running())
                screen.vm->controls()->playPause();
            run(h, 1s);
        }
        QCOMPARE(screen.vm->step(), Step::Complete);
        QCOMPARE(h.completed(), 1);
    }

    // Focus lost while a dialog is open over the exercise: once the window is back, the dialog's controls that
    // continue (stay and finish, close, CONFIRM) let the exercise run again; a pause the user made before the
    // dialog opened stays, and a tap beside the audio dialog keeps it held.
    void focusLossUnderADialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("pausedBefore");
        QTest::addColumn<bool>("runsAfter");
        QTest::newRow("leave, stay") << "leave" << "stay" << false << true;
        QTest::newRow("audio, close") << "audio" << "close" << false << true;
        QTest::newRow("audio, confirm") << "audio" << "confirm" << false << true;
        QTest::newRow("audio, beside") << "audio" << "outside" << false << false;
        QTest::newRow("paused first, leave, stay") << "leave" << "stay" << true << false;
        QTest::newRow("paused first, audio, confirm") << "audio" << "confirm" << true << false;
    }
    void focusLossUnderADialog()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, closeWith);
        QFETCH(bool, pausedBefore);
        QFETCH(bool, runsAfter);
        OnSecondExercise s(3s);
        PlayerControls *controls = s.vm().controls();
        if (pausedBefore)
            controls->playPause();
        dialog == "leave" ? s.vm().exerciseBack() : controls->openAudioSettings();
        controls->focusLost();
        run(s.h, 10s);
        controls->focusGained();
        QVERIFY(!controls->running());
        closeDialog(s.vm(), closeWith);
        QCOMPARE(controls->running(), runsAfter);
        QCOMPARE(s.screen->videoState(), runsAfter ? QStringLiteral("playing") : QStringLiteral("paused"));
        run(s.h, 1s);
        QCOMPARE(s.screen->shownTime(), runsAfter ? QStringLiteral("0:26") : QStringLiteral("0:27"));
    }

    // After leaving, nothing sounds: what sounded stops, and no cue of the seconds left comes.
    void silenceAfterLeaving_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<bool>("paused");
        QTest::newRow("during the welcome") << 300 << false;
        QTest::newRow("as the tips start") << 13200 << false;
        QTest::newRow("paused during the tips") << 13500 << true;
    }
    void silenceAfterLeaving()
    {
        QFETCH(int, atMs);
        QFETCH(bool, paused);
        SessionHarness h(walkWorkout());
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        auto screen = std::make_unique<SessionScreen>(h);
        run(h, Millis(atMs));
        if (paused)
            screen->vm->controls()->playPause();
        h.audio->events.clear();
        screen->leave();
        run(h, 200s);
        QVERIFY(h.played().isEmpty());
        QVERIFY(!h.container->exists(workoutSessionControllerProvider));
        QVERIFY(!h.keepAwake->isAwake());
        QCOMPARE(h.clock->pendingCount(), 0);
    }
};

QTEST_MAIN(TestWorkoutSessionWalk)
#include "tst_workout_session_walk.moc"
