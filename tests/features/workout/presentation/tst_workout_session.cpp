// The workout session on the virtual clock: the steps of a whole workout and their times, the cues each exercise
// asks for, the controls (next, previous, restart, pause), completion and its counter, and the end of the session.
// Fake players and a fake repository; the spoken clips come from a cache in a temporary folder.

#include "session_harness.h"

#include "plexo_session_loading_controller.h"
#include "selected_workout_id.h"
#include "timer_controller.h"
#include "usage_data_manager.h"
#include "workout_session_controller.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

} // namespace

class TestWorkoutSession : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    void flattensBlocksByRepetition()
    {
        QStringList names;
        for (const WorkoutExercise &e : sessionExercises(sampleWorkout()))
            names << e.exerciseData.name + ':' + e.blockName.value_or("?");
        QCOMPARE(names, (QStringList{"a1:A", "a2:A", "b1:B", "b1:B"}));
        Workout none = sampleWorkout();
        none.workoutTemplateBody.workoutBlocks[1].numberOfRepetitions = 0;
        QCOMPARE(sessionExercises(none).size(), 2);
    }

    void cuesOfATick_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QStringList>("cues");
        QTest::newRow("30 s, three seconds in") << 30 << 27 << QStringList{"tips"};
        QTest::newRow("30 s, half way") << 30 << 15 << QStringList{"halfway"};
        QTest::newRow("25 s, half way truncates") << 25 << 12 << QStringList{"halfway"};
        QTest::newRow("30 s, three to go") << 30 << 3 << QStringList{"countdown"};
        QTest::newRow("30 s, nothing") << 30 << 20 << QStringList{};
        QTest::newRow("6 s: all three at once") << 6 << 3 << QStringList{"tips", "halfway", "countdown"};
        QTest::newRow("2 s: never tips") << 2 << 1 << QStringList{"halfway"};
        QTest::newRow("3 s: tips at the start, no countdown") << 3 << 0 << QStringList{"tips"};
    }
    void cuesOfATick()
    {
        QFETCH(int, duration);
        QFETCH(int, secondsLeft);
        QFETCH(QStringList, cues);
        QCOMPARE(WorkoutSessionController::cuesAt(duration, secondsLeft), cues);
    }

    // A whole workout left to run: steps at their times, the fixed sounds in order, every name announced, one
    // completion counted.
    void aWholeWorkout()
    {
        SessionHarness h(sampleWorkout());
        h.start();
        h.clock->advance(300s);
        QCOMPARE(h.steps, (QStringList{"0 phase 1/2 A", "5 coming a1 1/4", "10 exercise a1 3 to go", "40 coming a2 2/4",
                                       "45 exercise a2 2 to go", "65 phase 2/2 B", "70 coming b1 3/4", "75 exercise b1 1 to go",
                                       "115 coming b1 4/4", "120 exercise b1 0 to go", "160 complete 4"}));
        QCOMPARE(h.completed(), 1);
        QStringList fixed;
        for (const QString &sound : h.played())
            if (!sound.endsWith(".mp3"))
                fixed << sound;
        QCOMPARE(fixed, (QStringList{"welcome", "half-way", "countdown", "half-way", "countdown", "half-way", "countdown",
                                     "half-way", "countdown", "complete"}));
        QStringList clips;
        for (const QString &sound : h.played())
            if (sound.endsWith(".mp3"))
                clips << sound;
        QCOMPARE(clips, (QStringList{"a1-name.mp3", "a1-tips.mp3", "a2-name.mp3", "a2-tips.mp3", "b1-name.mp3", "b1-tips.mp3",
                                     "b1-name.mp3", "b1-tips.mp3"}));
    }

    // The cues of the first exercise (a1, 30 s) with each switch off in turn: welcome at the start, then name, tips
    // three seconds in, half-way, countdown.
    void cuesOfOneExerciseBySwitch_data()
    {
        QTest::addColumn<QString>("off");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("all on") << "" << QStringList{"welcome", "a1-name.mp3", "a1-tips.mp3", "half-way", "countdown"};
        QTest::newRow("name off") << "name" << QStringList{"welcome", "a1-tips.mp3", "half-way", "countdown"};
        QTest::newRow("timing cues off") << "timing" << QStringList{"a1-name.mp3", "a1-tips.mp3"};
        QTest::newRow("form tips off") << "tips" << QStringList{"welcome", "a1-name.mp3", "half-way", "countdown"};
    }
    void cuesOfOneExerciseBySwitch()
    {
        QFETCH(QString, off);
        QFETCH(QStringList, sounds);
        SessionHarness h(sampleWorkout());
        if (off == "name")
            h.settings().setAudioName();
        else if (off == "timing")
            h.settings().setTimingCues();
        else if (off == "tips")
            h.settings().setFormTips();
        h.start();
        h.clock->advance(39s); // to the last second of a1
        QCOMPARE(h.played(), sounds);
    }

    // Next on the last exercise completes at once: one complete sound, one count, no cue from the seconds left.
    void nextOnTheLastExerciseCompletes()
    {
        SessionHarness h(sampleWorkout());
        h.start();
        h.clock->advance(125s); // into the last b1
        QVERIFY(h.steps.last().endsWith("exercise b1 0 to go"));
        h.audio->events.clear();
        h.controller().showSuccess();
        h.clock->advance(100s);
        QVERIFY(h.steps.last().endsWith("complete 4"));
        QCOMPARE(h.completed(), 1);
        QCOMPARE(h.played(), QStringList{"complete"});
    }

    // Previous on the preview of exercise 3 shows exercise 2 at once, from its full duration, announced again.
    void previousShowsTheExerciseBefore()
    {
        SessionHarness h(sampleWorkout());
        h.start();
        h.clock->advance(71s); // the preview of b1, exercise 3
        QCoreApplication::processEvents(); // countdowns nobody shows are released, as between frames on screen
        QVERIFY(h.steps.last().endsWith("coming b1 3/4"));
        h.audio->events.clear();
        h.controller().setPreviousExercise();
        QVERIFY(h.steps.last().endsWith("exercise a2 2 to go"));
        // The exercise screen's countdown, as it appears with the exercise.
        auto shown = h.container->listen(timerControllerProvider(20), [](auto &, auto &) {});
        QCOMPARE(h.display(20), QStringLiteral("0:20"));
        h.clock->advance(1s);
        QCOMPARE(h.display(20), QStringLiteral("0:19"));
        QCOMPARE(h.played().value(0), QStringLiteral("a2-name.mp3"));
        // At the first exercise, previous only silences.
        SessionHarness first(sampleWorkout());
        first.start();
        first.clock->advance(11s);
        first.controller().setPreviousExercise();
        QVERIFY(first.steps.last().endsWith("exercise a1 3 to go"));
    }

    // Paused half a second into a second, the exercise holds; resumed, it ends as late as it was paused.
    void pauseHoldsTheExercise()
    {
        SessionHarness h(sampleWorkout());
        h.start();
        h.clock->advance(10s + 5500ms); // 5.5 s into a1
        h.controller().pausePlayExercise();
        QVERIFY(h.controller().isPaused());
        h.clock->advance(60s);
        QVERIFY(h.steps.last().endsWith("exercise a1 3 to go"));
        h.controller().pausePlayExercise();
        h.clock->advance(24499ms);
        QVERIFY(h.steps.last().endsWith("exercise a1 3 to go"));
        h.clock->advance(1ms);
        QVERIFY2(h.steps.last().endsWith("coming a2 2/4"), qPrintable(h.steps.last()));
    }

    // Restart: the exercise's countdown from its full length again.
    void restartCountsFromTheStart()
    {
        SessionHarness h(sampleWorkout());
        h.start();
        h.clock->advance(30s); // 20 s into a1
        h.controller().restartExercise();
        h.clock->advance(29s);
        QVERIFY(h.steps.last().endsWith("exercise a1 3 to go"));
        h.clock->advance(1s);
        QVERIFY(h.steps.last().endsWith("coming a2 2/4"));
    }

    // Two blocks of one name in a row: no phase title between them.
    void sameNameNoPhaseTitle()
    {
        Workout w = sampleWorkout();
        w.workoutTemplateBody.workoutBlocks[1].blockName = QStringLiteral("A");
        SessionHarness h(w);
        h.start();
        h.clock->advance(300s);
        QCOMPARE(h.steps.filter("phase").size(), 1);
    }

    // Leaving ends the session: no tick of it later, and the cue players stopped and released.
    void leavingReleasesThePlayers()
    {
        SessionHarness h(sampleWorkout());
        h.start();
        h.clock->advance(12s);
        h.session = {};
        QCoreApplication::processEvents();
        QVERIFY(!h.container->exists(workoutSessionControllerProvider));
        QVERIFY(!h.container->exists(audioPlayerControllerProvider));
        QVERIFY(h.log().contains("release"));
        const int before = h.steps.size();
        h.clock->advance(300s);
        QCOMPARE(h.steps.size(), before);
        QCOMPARE(h.completed(), 0);
    }

    // Nothing to play: the session fails with a message rather than starting.
    void noExercisesFails()
    {
        Workout empty = sampleWorkout();
        empty.workoutTemplateBody.workoutBlocks.clear();
        SessionHarness h(empty);
        bool failed = false;
        try {
            h.start();
            h.container->read(workoutSessionControllerProvider);
        } catch (const KinuException &e) {
            failed = e.message().contains("no exercises");
        }
        QVERIFY(failed);
    }
};

QTEST_GUILESS_MAIN(TestWorkoutSession)
#include "tst_workout_session.moc"
