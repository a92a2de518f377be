// The prescription player's sound cues on the virtual clock with fake players: the name followed by the form tips
// after the name clip's length, the switches of its own, the timing sounds, pausing the tips, and what a stop of
// all cancels.

#include "prescription_harness.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

// A harness with the cue players set up and their set-up forgotten; the name clips of "a" last 2.5 s.
struct Cues : PrescriptionHarness {
    Cues()
    {
        audio->durations.insert(localClip(nameClipOf("a")), 2500);
        cues();
        settle();
    }
    void announce(const QString &name) { cues().playExerciseName(nameClipOf(name), tipsClipOf(name)); }
};

} // namespace

class TestPrescriptionAudio : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // All cues on: the name plays, then, after the clip's length, all stops and the tips play.
    void tipsFollowTheName()
    {
        Cues h;
        h.announce("a");
        h.clock->advance(0ms);
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        QVERIFY(h.cues().tipsPending());
        h.clock->advance(2499ms);
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        h.clock->advance(1ms);
        QCOMPARE(h.played(), (QStringList{"a-name.mp3", "a-tips.mp3"}));
        QCOMPARE(h.commandsFor("a-name.mp3").last(), QStringLiteral("stop"));
        QVERIFY(!h.cues().tipsPending());
    }

    // Each switch on its own: what sounds, and when the tips come.
    void switches_data()
    {
        QTest::addColumn<QString>("off");
        QTest::addColumn<QStringList>("atOnce");  // played right after the request
        QTest::addColumn<QStringList>("atTheEnd"); // played once the name's length has passed
        QTest::newRow("all on") << "" << QStringList{"a-name.mp3"} << QStringList{"a-name.mp3", "a-tips.mp3"};
        QTest::newRow("name off: tips at once") << "audioName" << QStringList{"a-tips.mp3"} << QStringList{"a-tips.mp3"};
        QTest::newRow("tips off: the end only stops") << "formTips" << QStringList{"a-name.mp3"} << QStringList{"a-name.mp3"};
        QTest::newRow("timing off changes nothing here") << "timingCues" << QStringList{"a-name.mp3"} << QStringList{"a-name.mp3", "a-tips.mp3"};
    }
    void switches()
    {
        QFETCH(QString, off);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, atTheEnd);
        Cues h;
        if (off == QLatin1String("audioName"))
            h.prescriptionSettings().setAudioName();
        else if (off == QLatin1String("formTips"))
            h.prescriptionSettings().setFormTips();
        else if (off == QLatin1String("timingCues"))
            h.prescriptionSettings().setTimingCues();

        h.announce("a");
        h.clock->advance(0ms);
        QCOMPARE(h.played(), atOnce);
        h.clock->advance(2500ms);
        QCOMPARE(h.played(), atTheEnd);
        QVERIFY(!h.cues().tipsPending());
    }

    // A name clip that reports no length: the tips follow at once and, stopping all first, cut the name short.
    void nameWithoutLength()
    {
        Cues h;
        h.audio->durations.insert(h.localClip(nameClipOf("b")), 0);
        h.announce("b");
        h.clock->advance(0ms);
        QCOMPARE(h.played(), (QStringList{"b-name.mp3", "b-tips.mp3"}));
        QCOMPARE(h.commandsFor("b-name.mp3"), (QStringList{"load", "play", "stop"}));
    }

    // A name that cannot be loaded stays silent; the tips start at once.
    void nameThatFailsToLoad()
    {
        Cues h;
        h.audio->failingUrls.insert(h.localClip(nameClipOf("b")));
        h.announce("b");
        h.clock->advance(0ms);
        QCOMPARE(h.played(), QStringList{"b-tips.mp3"});
    }

    // Moving on while the name plays (or before it has loaded) cancels its tips; the new name brings its own.
    void movingOnCancelsTheTips_data()
    {
        QTest::addColumn<int>("nameLoadMs");
        QTest::addColumn<QString>("then"); // "stop", "next name", "half-way"
        QTest::addColumn<QStringList>("played");
        QTest::newRow("stop while the name plays") << 0 << "stop" << QStringList{"a-name.mp3"};
        QTest::newRow("next name while the name plays") << 0 << "next name" << QStringList{"a-name.mp3", "b-name.mp3", "b-tips.mp3"};
        QTest::newRow("half-way while the name plays") << 0 << "half-way" << QStringList{"a-name.mp3", "half-way"};
        QTest::newRow("stop while the name loads") << 800 << "stop" << QStringList{};
        QTest::newRow("next name while the name loads") << 800 << "next name" << QStringList{"b-name.mp3", "b-tips.mp3"};
    }
    void movingOnCancelsTheTips()
    {
        QFETCH(int, nameLoadMs);
        QFETCH(QString, then);
        QFETCH(QStringList, played);
        Cues h;
        h.audio->loadDelays.insert(h.localClip(nameClipOf("a")), Millis(nameLoadMs));
        h.announce("a");
        h.clock->advance(500ms);
        if (then == QLatin1String("stop"))
            h.cues().stopAll();
        else if (then == QLatin1String("next name"))
            h.announce("b");
        else
            h.cues().playHalfWaySound();
        QVERIFY(then == QLatin1String("next name") || !h.cues().tipsPending());
        h.clock->advance(10s);
        QCOMPARE(h.played(), played);
    }

    // The timing sounds play from their start, stop all first, and follow the timing switch.
    void timingSounds()
    {
        Cues h;
        h.announce("a");
        h.clock->advance(3s); // the tips play
        h.cues().playHalfWaySound();
        QCOMPARE(h.commandsFor("a-tips.mp3").last(), QStringLiteral("stop"));
        h.cues().playCountdownSound();
        QCOMPARE(h.played(), (QStringList{"a-name.mp3", "a-tips.mp3", "half-way", "countdown"}));
        QCOMPARE(h.commandsFor("countdown").mid(h.commandsFor("countdown").size() - 2), (QStringList{"seek", "play"}));
        h.prescriptionSettings().setTimingCues();
        h.cues().playHalfWaySound();
        h.cues().playCountdownSound();
        QCOMPARE(h.played().size(), 4);
    }

    // A hold (the exercise paused) pauses what sounds and holds the tips' wait; nothing starts while held. Letting
    // go plays again only what the hold paused, and the tips start after the rest of their wait.
    void holdKeepsWhatIsPendingAndLetGoResumesIt()
    {
        Cues h;
        h.announce("a");
        h.clock->advance(1000ms); // the name sounds; the tips are due 1.5 s from now
        FakeAudioPlayer *name = h.audio->playerFor(h.localClip(nameClipOf("a")));
        QVERIFY(name && name->isPlaying());
        h.cues().hold();
        QVERIFY(name->isPaused());
        h.clock->advance(10s);
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        QVERIFY(h.cues().tipsPending());
        h.cues().letGo();
        QVERIFY(name->isPlaying());
        h.clock->advance(1499ms);
        QCOMPARE(h.played(), (QStringList{"a-name.mp3", "a-name.mp3"}));
        h.clock->advance(1ms);
        QCOMPARE(h.played().last(), QStringLiteral("a-tips.mp3"));

        // The tips ended: a hold and its end sound nothing again.
        FakeAudioPlayer *tips = h.audio->playerFor(h.localClip(tipsClipOf("a")));
        tips->finish();
        const qsizetype before = h.played().size();
        h.cues().hold();
        h.cues().letGo();
        QCOMPARE(h.played().size(), before);
    }

    // Held while the name still loads: it sounds once let go, and its tips follow it by its length from then.
    void holdWhileTheNameLoads()
    {
        Cues h;
        h.audio->loadDelays.insert(h.localClip(nameClipOf("a")), 300ms);
        h.announce("a");
        h.cues().hold();
        h.clock->advance(5s);
        QVERIFY(h.played().isEmpty());
        h.cues().letGo();
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        h.clock->advance(2500ms);
        QCOMPARE(h.played(), (QStringList{"a-name.mp3", "a-tips.mp3"}));
    }

    // A stop of all while held drops what the hold kept: letting go sounds nothing.
    void stopWhileHeldDropsWhatWasHeld()
    {
        Cues h;
        h.announce("a");
        h.clock->advance(1000ms);
        h.cues().hold();
        h.cues().stopAll();
        h.cues().letGo();
        h.clock->advance(10s);
        QCOMPARE(h.played(), QStringList{"a-name.mp3"});
        QVERIFY(!h.cues().tipsPending());
    }

    // Disposal stops and releases the four players and cancels the pending tips; the next use builds afresh.
    void disposal()
    {
        Cues h;
        h.announce("a");
        h.clock->advance(0ms);
        QVERIFY(h.cues().tipsPending());
        h.audio->events.clear();
        h.container->invalidate(prescriptionAudioPlayerControllerProvider);
        QCOMPARE(h.log().filter(QRegularExpression("^release")).size(), 4);
        h.clock->advance(10s);
        QVERIFY(h.played().isEmpty());
        QCOMPARE(h.clock->pendingCount(), 0);
    }

    // Set-up loads the two bundled sounds, in turn; the state says whether both loaded.
    void setUp_data()
    {
        QTest::addColumn<bool>("countdownFails");
        QTest::newRow("both load") << false;
        QTest::newRow("one fails") << true;
    }
    void setUp()
    {
        QFETCH(bool, countdownFails);
        PrescriptionHarness h;
        if (countdownFails)
            h.audio->failingUrls.insert(PrescriptionAudioPlayerController::countdownSound);
        h.cues();
        h.clock->advance(0ms);
        QCOMPARE(h.commandsOf("load"), (QStringList{"half-way", "countdown"}));
        QCOMPARE(h.container->read(prescriptionAudioPlayerControllerProvider).value().value_or(false), !countdownFails);
    }
};

QTEST_GUILESS_MAIN(TestPrescriptionAudio)
#include "tst_prescription_audio.moc"
