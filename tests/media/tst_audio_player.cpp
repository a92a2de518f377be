/*
 * Drives an audio player made by a fake service and compares three things: the commands the
 * service logged, the player's own state and the outcome of each load. Time comes from a virtual
 * clock, so a delayed load completes when a test advances the clock and no test really waits.
 * Loads run as coroutines that report into a shared LoadWatch, which a test can read while the
 * load is still under way. Every test starts with a new service and player.
 */
#include "fake_audio_player.h"
#include "media/task_outcome.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

const QUrl kSound(QStringLiteral("file:///sounds/ding.mp3"));
const QUrl kOther(QStringLiteral("file:///sounds/dong.mp3"));
// Advancing the clock by exactly this much completes a load started just before.
constexpr Millis kLoadDelay{250};

// Where a load stands, watched from outside the player.
struct LoadWatch {
    // Set when the load ends either way; read failed and message only after this is true.
    bool done = false;
    bool failed = false;
    QString message;
};

// The address and the watch are taken by value because the coroutine outlives the call that
// started it. The player is a reference, but it is used only to start the load, before the first
// suspension.
QCoro::Task<> watchLoad(AudioPlayer &player, QUrl source, std::shared_ptr<LoadWatch> watch)
{
    // Failures come back as part of the outcome instead of being thrown, so done is set after a
    // failed load as well.
    const auto outcome = co_await captureTaskOutcome(player.load(source));
    watch->done = true;
    watch->failed = outcome.failed;
    watch->message = outcome.message;
}

} // namespace

// What every audio player does with its commands, whatever plays the sound: shown on the fake, whose log holds
// what reached the implementation.
class TestAudioPlayer : public QObject {
    Q_OBJECT

    VirtualClock clock;
    std::shared_ptr<FakeAudioPlayerService> service;
    std::shared_ptr<AudioPlayer> player;

    // The cast is unchecked; it holds because init() gets the player from the fake service.
    FakeAudioPlayer &fake() { return static_cast<FakeAudioPlayer &>(*player); }

    std::shared_ptr<LoadWatch> startLoad(const QUrl &source = kSound)
    {
        auto watch = std::make_shared<LoadWatch>();
        // The returned task is dropped and the coroutine carries on by itself, reporting through
        // the watch. When the load needs no waiting, the watch is already done on return.
        watchLoad(*player, source, watch);
        return watch;
    }

    // The log with the sound's address left out: "load", "play", ...
    QStringList commands() const
    {
        QStringList out;
        for (const QString &event : service->events)
            out << event.section(QLatin1Char(' '), 0, 0);
        return out;
    }

private slots:
    void init()
    {
        service = std::make_shared<FakeAudioPlayerService>();
        // The clock is shared by all tests and is not set back, so tests move it by relative steps
        // only. The service's delay, duration and failing addresses can still be changed after
        // this, as long as that happens before startLoad().
        service->clock = &clock;
        service->loadDelay = kLoadDelay;
        player = service->createPlayer();
    }
    void cleanup()
    {
        player.reset();
        service.reset();
        // Lets events that are still queued run now instead of in the middle of the next test.
        QCoreApplication::processEvents();
    }

    // Steps: "load" starts loading, "loaded" lets the load complete, "finish" plays to the end, the others are
    // the commands of the same name ("seek" is seekToStart).
    void commandsReachThePlayer_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("carriedOut");
        // The last two columns describe the player after the final step, not along the way.
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("paused");

        QTest::newRow("a play before the load sounds once loaded")
            << QStringList{"load", "play", "loaded"} << QStringList{"load", "play"} << true << false;
        // Nothing was sounding yet, so the stop cancels the waiting play and neither of them
        // reaches the log.
        QTest::newRow("a stop before the load takes the play back")
            << QStringList{"load", "play", "stop", "loaded"} << QStringList{"load"} << false << false;
        // The pause is remembered by the player alone: the log ends at "load", yet isPaused() is
        // true once the sound is there.
        QTest::newRow("a pause before the load keeps the play paused")
            << QStringList{"load", "play", "pause", "loaded"} << QStringList{"load"} << false << true;
        QTest::newRow("a play after that pause sounds")
            << QStringList{"load", "play", "pause", "loaded", "play"} << QStringList{"load", "play"} << true << false;
        QTest::newRow("pause and play resume")
            << QStringList{"load", "loaded", "play", "pause", "play"} << QStringList{"load", "play", "pause", "play"} << true << false;
        QTest::newRow("pausing a silent sound does nothing")
            << QStringList{"load", "loaded", "pause", "play"} << QStringList{"load", "play"} << true << false;
        // Of the four stops, the first finds a silent player and the third an already stopped one,
        // so both are dropped. The second ends a sounding player and the fourth a paused one, so
        // these two are in the log.
        QTest::newRow("stop reaches only a sounding or paused player")
            << QStringList{"load", "loaded", "stop", "play", "stop", "stop", "play", "pause", "stop"}
            << QStringList{"load", "play", "stop", "play", "pause", "stop"} << false << false;
        // Reaching the end is not a command and leaves no entry; the next play rewinds first,
        // hence the "seek" nobody asked for.
        QTest::newRow("a sound played to its end starts again")
            << QStringList{"load", "loaded", "play", "finish", "play"} << QStringList{"load", "play", "seek", "play"} << true << false;
        // Two seeks are asked for and one is logged, after the load.
        QTest::newRow("rewinding waits for the sound")
            << QStringList{"seek", "load", "loaded", "seek"} << QStringList{"load", "seek"} << false << false;
        QTest::newRow("release ends every command")
            << QStringList{"load", "loaded", "play", "release", "play", "pause", "stop", "seek", "release"}
            << QStringList{"load", "play", "release"} << false << false;
        // The play was waiting for the load, but the release cancels it, so the completed load
        // starts nothing.
        QTest::newRow("a released player ignores its load completing")
            << QStringList{"load", "play", "release", "loaded"} << QStringList{"load", "release"} << false << false;
    }
    void commandsReachThePlayer()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, carriedOut);
        QFETCH(bool, playing);
        QFETCH(bool, paused);

        for (const QString &step : steps) {
            if (step == "load")
                startLoad();
            else if (step == "loaded")
                clock.advance(kLoadDelay);
            else if (step == "finish")
                fake().finish();
            else if (step == "play")
                player->play();
            else if (step == "pause")
                player->pause();
            else if (step == "stop")
                player->stop();
            else if (step == "seek")
                player->seekToStart();
            else if (step == "release")
                player->release();
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        QCOMPARE(commands(), carriedOut);
        QCOMPARE(player->isPlaying(), playing);
        QCOMPARE(player->isPaused(), paused);
    }

    void loadCompletesWithTheSound_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("releasedWhileLoading");
        // The expected message; an empty one stands for a load that succeeds, and the checks below
        // are derived from it.
        QTest::addColumn<QString>("failure");
        QTest::newRow("loaded") << false << false << QString();
        QTest::newRow("not playable") << true << false << "Failed to load sound";
        QTest::newRow("released while loading") << false << true << "The sound was released";
    }
    void loadCompletesWithTheSound()
    {
        QFETCH(bool, fails);
        QFETCH(bool, releasedWhileLoading);
        QFETCH(QString, failure);
        if (fails)
            service->failingUrls.insert(kSound);
        service->durationMs = 1800;

        const auto watch = startLoad();
        QVERIFY(!watch->done);
        // The service knows the length of 1800 already, but the player reports 0 until its load
        // has succeeded.
        QCOMPARE(player->durationMs(), 0);
        if (releasedWhileLoading)
            player->release();
        clock.advance(kLoadDelay);
        QVERIFY(watch->done);
        QCOMPARE(watch->failed, !failure.isEmpty());
        QCOMPARE(watch->message, failure);
        QCOMPARE(player->isLoaded(), failure.isEmpty());
        QCOMPARE(player->durationMs(), failure.isEmpty() ? 1800 : 0);
        // A player that could not load stays silent.
        player->play();
        QCOMPARE(player->isPlaying(), failure.isEmpty());
    }

    void aPlayerHoldsOneSound()
    {
        const auto first = startLoad(kSound);
        // The same address again joins the load under way: both watches complete, and the log
        // below holds a single "load".
        const auto same = startLoad(kSound);
        // Refused at once, before the clock moves, and without disturbing the load of the first
        // sound.
        const auto other = startLoad(kOther);
        QVERIFY(other->done);
        QCOMPARE(other->message, "An audio player holds one sound");
        clock.advance(kLoadDelay);
        QVERIFY(first->done && !first->failed);
        QVERIFY(same->done && !same->failed);
        QCOMPARE(service->events, QStringList{"load " + kSound.toString()});
        // Loaded already: at once.
        QVERIFY(startLoad(kSound)->done);
    }

    void aLoadThatTakesNoTimeCompletesInsideTheCall()
    {
        service->loadDelay = Millis(0);
        // Asked for before there is a sound, so the load has to carry out this play as well before
        // startLoad() returns; the clock is never advanced here.
        player->play();
        const auto watch = startLoad();
        QVERIFY(watch->done && !watch->failed);
        QCOMPARE(commands(), (QStringList{"load", "play"}));
    }

    void finishedComesOnlyFromASoundingPlayer()
    {
        QSignalSpy finished(player.get(), &AudioPlayer::finished);
        startLoad();
        clock.advance(kLoadDelay);
        // Loaded but not playing: the end of the sound is not passed on.
        fake().finish();
        QCOMPARE(finished.size(), 0);
        player->play();
        fake().finish();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!player->isPlaying());
    }

    void playbackErrorsAreLoggedOnceAndStopThePlayer()
    {
        startLoad();
        clock.advance(kLoadDelay);
        player->play();
        // Also a check: the test fails if this warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sound playback failed: .*no device"));
        fake().failPlayback("no device");
        QVERIFY(!player->isPlaying());
        // From here on the same warning fails the test, so the second failure has to stop the
        // player without logging. It must stay below the first failure, whose warning is wanted.
        QTest::failOnWarning(QRegularExpression("sound playback failed"));
        player->play();
        fake().failPlayback("no device");
        QVERIFY(!player->isPlaying());
        // Still usable: the next play is carried out.
        player->play();
        QVERIFY(player->isPlaying());
    }
};

// No window or display is needed, so the test runs with a QCoreApplication.
QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "tst_audio_player.moc"
