// The prescription player on the virtual clock: the endless cycle from the picked exercise with previews between,
// the cues of an exercise, previous / next / restart / pause, the pick, and stopping when its screen goes.

#include "prescription_harness.h"

#include "kinu_exception.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

class TestPrescriptionOverview : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // The sequence leaves out the empty segment and carries each exercise's segment.
    void sequence()
    {
        const QList<PrescribedExercise> sequence = prescriptionSequence(sampleSegments());
        QStringList text;
        for (const PrescribedExercise &e : sequence)
            text << QStringLiteral("%1/%2").arg(e.bodySegmentId).arg(e.name);
        QCOMPARE(text, (QStringList{"5/a", "5/b", "9/c"}));
        QCOMPARE(indexInSequence(sequence, 9, 3), std::optional<int>(2));
        QCOMPARE(indexInSequence(sequence, 5, 3), std::nullopt); // c belongs to Ankles only
    }

    // Started at the second of three: b, preview c, c, preview a (wrapping round), a, preview b, b, and on. Each
    // exercise lasts its duration + 1 s, each preview 5 s.
    void cyclesWithoutEnd()
    {
        PrescriptionHarness h;
        h.pick(5, 2);
        h.start();
        h.run(60);
        QCOMPARE(h.shown,
                 (QStringList{"0 b", "7 preview c", "12 c", "21 preview a", "26 a", "37 preview b", "42 b", "49 preview c", "54 c"}));
    }

    // A 10-second exercise: the name at once, its tips after the name's length, half-way at 5 left (6 s in), the
    // countdown at 3 left (8 s in), and the end 11 s in.
    void cuesOfAnExercise()
    {
        PrescriptionHarness h;
        h.audio->durations.insert(h.localClip(nameClipOf("a")), 1500);
        h.cues();
        h.settle();
        h.pick(5, 1);
        h.start();
        h.clock->advance(0ms);
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        QCOMPARE(h.run(12), (QStringList{"2 play a-tips.mp3", "6 play half-way", "8 play countdown", "11 preview b"}));
        QCOMPARE(PrescriptionOverviewController::cuesAt(7, 3), (QStringList{"halfway", "countdown"}));
    }

    // The countdown on screen shows d - 1 ... 0 while the exercise runs d + 1 seconds.
    void displayCountdown()
    {
        PrescriptionHarness h;
        h.pick(5, 1);
        h.start();
        const Subscription shown = h.container->listen(timerControllerProvider(10), [](auto &, auto &) {});
        QCOMPARE(h.display(10), QStringLiteral("0:10"));
        h.clock->advance(1s);
        QCOMPARE(h.display(10), QStringLiteral("0:09"));
        h.clock->advance(9s);
        QCOMPARE(h.display(10), QStringLiteral("0:00"));
        QCOMPARE(h.shown, QStringList{"0 a"});
    }

    // Next from the last goes round to the first; previous shows the one before at once, without a preview; on
    // the first, previous only stops the sound.
    void nextAndPrevious_data()
    {
        QTest::addColumn<int>("exerciseId");
        QTest::addColumn<int>("segmentId");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("next") << 1 << 5 << "next" << QStringList{"0 a", "2 preview b"};
        QTest::newRow("next from the last") << 3 << 9 << "next" << QStringList{"0 c", "2 preview a"};
        QTest::newRow("previous") << 3 << 9 << "previous" << QStringList{"0 c", "2 b"};
        QTest::newRow("previous on the first") << 1 << 5 << "previous" << QStringList{"0 a"};
    }
    void nextAndPrevious()
    {
        QFETCH(int, exerciseId);
        QFETCH(int, segmentId);
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        PrescriptionHarness h;
        h.cues();
        h.pick(segmentId, exerciseId);
        h.start();
        h.clock->advance(2s);
        const qsizetype stopsBefore = h.commandsOf("stop").size();
        if (action == QLatin1String("next"))
            h.controller().setNextPrescribedExercise();
        else
            h.controller().setPreviousPrescribedExercise();
        QCOMPARE(h.shown, shown);
        QVERIFY(h.commandsOf("stop").size() > stopsBefore);
    }

    // On the preview of the first exercise (after the last), back only stops the sound; next starts it at once.
    void previewOfTheFirst()
    {
        PrescriptionHarness h;
        h.pick(9, 3);
        h.start();
        h.controller().setNextPrescribedExercise();
        QCOMPARE(h.shown.last(), QStringLiteral("0 preview a"));
        h.controller().setPreviousPrescribedExercise();
        QCOMPARE(h.shown.last(), QStringLiteral("0 preview a"));
        h.clock->advance(2s);
        h.controller().showPrescribedExerciseInfo();
        QCOMPARE(h.shown.last(), QStringLiteral("2 a"));
        QCOMPARE(h.run(12).last(), QStringLiteral("13 preview b"));
    }

    // Restart 4 s in: the countdown shows the full duration at once; the name and the cues begin again 5 s later,
    // and the exercise then runs its whole length.
    void restart()
    {
        PrescriptionHarness h;
        h.cues();
        h.pick(5, 1);
        h.start();
        const Subscription shown = h.container->listen(timerControllerProvider(10), [](auto &, auto &) {});
        h.clock->advance(4s);
        QCOMPARE(h.display(10), QStringLiteral("0:06"));
        h.settle();
        h.controller().restartPrescribedExercise();
        QCOMPARE(h.display(10), QStringLiteral("0:10"));
        QCOMPARE(h.run(4), QStringList{});
        QCOMPARE(h.run(1), QStringList{"9 play a-name.mp3"});
        QCOMPARE(h.display(10), QStringLiteral("0:10"));
        QCOMPARE(h.run(11), (QStringList{"10 play a-tips.mp3", "15 play half-way", "17 play countdown", "20 preview b"}));
        QCOMPARE(h.shown.first(), QStringLiteral("0 a"));
    }

    // Pause holds the exercise's ticks, its countdown and its tips; resume goes on where it stood.
    void pauseAndResume()
    {
        PrescriptionHarness h;
        h.cues();
        h.pick(5, 1);
        h.start();
        const Subscription shown = h.container->listen(timerControllerProvider(10), [](auto &, auto &) {});
        h.clock->advance(3s); // the tips play
        FakeAudioPlayer *tips = h.audio->playerFor(h.localClip(tipsClipOf("a")));
        QVERIFY(tips && tips->isPlaying());
        h.controller().pausePlayPrescribedExercise();
        QVERIFY(h.controller().isPaused());
        QVERIFY(tips->isPaused());
        const QString display = h.display(10);
        h.clock->advance(30s);
        QCOMPARE(h.display(10), display);
        QCOMPARE(h.shown, QStringList{"0 a"});
        h.controller().pausePlayPrescribedExercise();
        QVERIFY(tips->isPlaying());
        QCOMPARE(h.run(8).last(), QStringLiteral("41 preview b"));
    }

    // The pick decides where the player starts; a pick it does not hold is an error, not a guess.
    void pickNotInTheList()
    {
        PrescriptionHarness h;
        h.pick(7, 1);
        QVERIFY_THROWS_EXCEPTION(KinuException, h.container->read(prescriptionOverviewControllerProvider));
    }

    // Leaving stops the ticks and releases the cue players; picking the same exercise again starts it anew.
    void leavingStopsAndThePickStartsAnew()
    {
        PrescriptionHarness h;
        h.pick(5, 1);
        h.start();
        h.clock->advance(4s);
        h.leave();
        QVERIFY(h.controller().isStopped());
        QVERIFY(h.log().filter(QRegularExpression("^release")).size() >= 4);
        h.clock->advance(30s);
        QCOMPARE(h.shown, QStringList{"0 a"});
        QCOMPARE(h.clock->pendingCount(), 0);

        h.settle();
        h.pick(5, 1);
        h.start();
        h.clock->advance(0ms);
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        QCOMPARE(h.run(11).last(), QStringLiteral("11 preview b"));
    }

    // A new pick while the player shows rebuilds it on the new exercise.
    void newPickRebuilds()
    {
        PrescriptionHarness h;
        h.pick(5, 1);
        h.start();
        h.clock->advance(2s);
        h.container->notifier(selectedPrescribedExerciseIndexProvider).select(9, 3);
        QCOMPARE(shownText(h.container->read(prescriptionOverviewControllerProvider)), QStringLiteral("c"));
        QCOMPARE(h.controller().currentIndex(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPrescriptionOverview)
#include "tst_prescription_overview.moc"
