// The session screen's view model on the virtual clock: the exercise screen's controls and dialogs, the running
// flag, the screen kept awake while an exercise runs, focus loss, and what the completion shows.

#include "session_harness.h"

#include "router.h"
#include "workout_session_view_model.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

// A session screen on the first exercise (a1, 30 s), `into` after it began.
struct OnExercise {
    SessionHarness h{sampleWorkout()};
    WorkoutSessionViewModel vm;

    explicit OnExercise(Millis into = 2s)
    {
        h.container->read(routeProvider)->push(WorkoutRoutes::session());
        vm.attach(*h.container);
        h.clock->advance(10s);
        // The exercise screen's countdown, as its TimerText observes it from the moment it shows.
        QCoreApplication::processEvents();
        timer = h.container->listen(timerControllerProvider(30), [](auto &, auto &) {});
        h.clock->advance(into);
    }
    bool countingDown()
    {
        const QString before = h.display(30);
        h.clock->advance(1s);
        return h.display(30) != before;
    }
    Subscription timer;
};

} // namespace

class TestWorkoutSessionViewModel : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    void showsEachStep()
    {
        SessionHarness h(sampleWorkout());
        WorkoutSessionViewModel vm;
        vm.attach(*h.container);
        QCOMPARE(vm.step(), WorkoutSessionViewModel::Phase);
        QCOMPARE(vm.phaseTitle(), QStringLiteral("PHASE 1 / 2"));
        QCOMPARE(vm.phaseName(), QStringLiteral("A"));
        h.clock->advance(5s);
        QCOMPARE(vm.step(), WorkoutSessionViewModel::ComingUp);
        QCOMPARE(vm.comingUpHeading(), QStringLiteral("GET READY"));
        h.clock->advance(5s);
        QCOMPARE(vm.step(), WorkoutSessionViewModel::Exercise);
        QCOMPARE(vm.exerciseName(), QStringLiteral("a1"));
        QCOMPARE(vm.moveText(), QStringLiteral("Move 1 of 4"));
        QVERIFY(!vm.previousHasDoubleTap());
        h.clock->advance(30s);
        QCOMPARE(vm.comingUpHeading(), QStringLiteral("TAKE A REST"));
    }

    // Back opens the leave dialog over a held exercise, in its first second as much as later; "stay and finish"
    // lets it run on.
    void backHoldsTheExerciseAndStayResumes_data()
    {
        QTest::addColumn<int>("intoMs");
        QTest::newRow("in the first second") << 0;
        QTest::newRow("later") << 2000;
    }
    void backHoldsTheExerciseAndStayResumes()
    {
        QFETCH(int, intoMs);
        OnExercise s{Millis(intoMs)};
        QVERIFY(s.vm.controls()->running());
        s.vm.exerciseBack();
        QVERIFY(s.vm.leaveDialogShown());
        QVERIFY(s.h.controller().isPaused());
        QVERIFY(!s.vm.controls()->running());
        QVERIFY(!s.countingDown());
        s.vm.stayAndFinish();
        QVERIFY(!s.vm.leaveDialogShown());
        QVERIFY(s.vm.controls()->running());
        QVERIFY(s.countingDown());
    }

    void leaveAnywayGoesToTheStartPage()
    {
        OnExercise s;
        s.vm.exerciseBack();
        s.vm.leaveAnyway();
        QCOMPARE(s.h.container->read(routeProvider)->currentLocation(), WorkoutRoutes::builder());
        QCOMPARE(s.h.completed(), 0);
    }

    // The audio settings: opened on a running exercise it pauses it; CONFIRM and close resume it; a tap beside the
    // panel closes it and resumes nothing.
    void audioSettingsDialog_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<bool>("resumed");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("close") << "close" << true;
        QTest::newRow("tap beside") << "outside" << false;
    }
    void audioSettingsDialog()
    {
        QFETCH(QString, leave);
        QFETCH(bool, resumed);
        OnExercise s;
        s.vm.controls()->openAudioSettings();
        QVERIFY(s.vm.controls()->audioDialogShown());
        QVERIFY(s.h.controller().isPaused());
        if (leave == "confirm")
            s.vm.controls()->confirmAudioSettings();
        else if (leave == "close")
            s.vm.controls()->closeAudioSettings();
        else
            s.vm.controls()->dismissAudioSettings();
        QVERIFY(!s.vm.controls()->audioDialogShown());
        QCOMPARE(s.vm.controls()->running(), resumed);
    }

    // Close on a dialog opened over a paused exercise leaves it paused.
    void audioSettingsOverAPausedExercise()
    {
        OnExercise s;
        s.vm.controls()->playPause();
        s.vm.controls()->openAudioSettings();
        s.vm.controls()->closeAudioSettings();
        QVERIFY(s.h.controller().isPaused());
    }

    // Instructions hold the countdown and the tips, not the video; over an exercise the user paused they keep it
    // paused, and closing them leaves it so.
    void instructionsHoldTheCountdown()
    {
        OnExercise s;
        s.vm.controls()->toggleInstructions();
        QVERIFY(s.vm.controls()->instructionsShown());
        QVERIFY(!s.countingDown());
        s.vm.controls()->toggleInstructions();
        QVERIFY(s.countingDown());

        OnExercise paused;
        paused.vm.controls()->playPause();
        paused.vm.controls()->toggleInstructions();
        QVERIFY(paused.vm.controls()->instructionsShown());
        QVERIFY(!paused.countingDown());
        paused.vm.controls()->toggleInstructions();
        QVERIFY(!paused.countingDown());
        QVERIFY(!paused.vm.controls()->running());
    }

    // The window loses focus: a running exercise pauses and stays paused when focus comes back.
    void focusLossPauses()
    {
        OnExercise s;
        s.vm.controls()->focusLost();
        QVERIFY(s.h.controller().isPaused());
        s.vm.controls()->focusLost();
        s.vm.controls()->focusGained();
        QVERIFY(s.h.controller().isPaused());
        QVERIFY(!s.countingDown());
    }

    // The screen stays awake while the session runs, titles and previews included; it may sleep on pause, at the
    // end and when the screen goes.
    void keepsTheScreenAwakeWhileRunning()
    {
        auto s = std::make_unique<OnExercise>();
        QCOMPARE(s->h.keepAwake->events, (QStringList{"acquire", "screen awake"}));
        s->vm.controls()->playPause();
        QCOMPARE(s->h.keepAwake->events.mid(2), (QStringList{"release", "screen may sleep"}));
        s->vm.controls()->playPause();
        s->h.controller().showSuccess();
        QVERIFY(!s->h.keepAwake->isAwake());
        s->h.controller().setPreviousExercise(); // nothing to go back to from the end of the session
        const auto keeper = s->h.keepAwake;
        OnExercise other;
        QVERIFY(other.h.keepAwake->isAwake());
    }

    void leavingTheScreenLetsItSleep()
    {
        auto keeper = std::make_shared<FakeKeepAwake>();
        {
            OnExercise s;
            s.h.keepAwake->acquire(); // someone else's hold is not touched
            QVERIFY(s.h.keepAwake->holds() == 2);
            keeper = s.h.keepAwake;
        }
        QCOMPARE(keeper->holds(), 1);
    }

    // What the completion shows: the length as the backend gives it (minutes), every exercise played counted.
    void completion()
    {
        Workout w = sampleWorkout();
        w.workoutTemplateBody.workoutDuration = 25;
        w.workoutTemplateBody.workoutAreaOfBody = QStringLiteral("Core");
        w.workoutTemplateBody.workoutModality = QStringLiteral("Strength");
        SessionHarness h(w);
        WorkoutSessionViewModel vm;
        vm.attach(*h.container);
        h.clock->advance(300s);
        QCOMPARE(vm.step(), WorkoutSessionViewModel::Complete);
        QCOMPARE(vm.workoutTitle(), QStringLiteral("SAMPLE"));
        QCOMPARE(vm.timeText(), QStringLiteral("25 min"));
        QCOMPARE(vm.exercisesText(), QStringLiteral("4"));
        QCOMPARE(vm.bodyArea(), QStringLiteral("Core"));
        QCOMPARE(vm.focus(), QStringLiteral("Strength"));
    }
};

QTEST_MAIN(TestWorkoutSessionViewModel)
#include "tst_workout_session_view_model.moc"
