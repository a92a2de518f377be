// The one playback state of a timed player on the virtual clock: holds by several causes that compose and undo
// only themselves, the ticks, the display countdown, the video and the cues that follow it, steps that start
// running whatever held the one before, and the status the screens' controls observe.

#include "exercise_playback.h"
#include "fake_video_player_service.h"
#include "timer_controller.h"
#include "video_player_notifier.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

const PlaybackStatusProvider testPlaybackProvider("testPlaybackProvider", Lifetime::AutoDispose);
const QString kVideo = QStringLiteral("http://127.0.0.1:9/video/squat.mp4");

// A playback whose steps log their ticks, with the step's countdown and video observed as its screen observes them.
struct Fixture {
    std::shared_ptr<FakeVideoPlayerService> videos = std::make_shared<FakeVideoPlayerService>();
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;
    ExercisePlayback playback;
    QStringList log;
    Subscription status;
    Subscription countdown;
    Subscription video;

    Fixture()
    {
        auto c = std::make_unique<VirtualClock>();
        clock = c.get();
        container = std::make_unique<Container>(std::vector<Override>{overrideWith(videos)}, std::move(c));
        status = container->listen(testPlaybackProvider, [](const PlaybackState &, const PlaybackState &) {});
        playback.attach(*container, testPlaybackProvider, [this](bool hold) { log << (hold ? "cues held" : "cues let go"); });
    }
    // A step of `seconds` showing the countdown of `seconds` and the video.
    void startStep(int seconds, const QString &name = QStringLiteral("step"))
    {
        playback.start({seconds, [this, name](int left) { log << QStringLiteral("%1 %2").arg(name).arg(left); },
                        [this, name] { log << name + QStringLiteral(" done"); }, seconds, kVideo});
        countdown = container->listen(timerControllerProvider(seconds), [](const TimerModel &, const TimerModel &) {});
        video = container->listen(videoPlayerNotifierProvider(kVideo), [](const auto &, const auto &) {});
        QCoreApplication::processEvents(); // the video initialises
    }
    QString shown(int seconds) { return container->read(timerControllerProvider(seconds)).timeLeft; }
    bool videoPlays() { return videos->player(0) && videos->player(0)->isPlaying(); }
    PlaybackState published() { return container->read(testPlaybackProvider); }
};

} // namespace

class TestExercisePlayback : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // Each cause holds the ticks, the countdown and the cues; all but the instructions hold the video too.
    void eachCauseHolds_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<bool>("videoHeld");
        QTest::newRow("user") << int(PauseCause::User) << true;
        QTest::newRow("dialog") << int(PauseCause::Dialog) << true;
        QTest::newRow("instructions") << int(PauseCause::Instructions) << false;
        QTest::newRow("focus loss") << int(PauseCause::FocusLoss) << true;
    }
    void eachCauseHolds()
    {
        QFETCH(int, cause);
        QFETCH(bool, videoHeld);
        Fixture f;
        f.startStep(10);
        f.clock->advance(2500ms);
        QCOMPARE(f.shown(10), QStringLiteral("0:08"));
        f.playback.hold(PauseCause(cause));
        QVERIFY(f.published().paused());
        QVERIFY(!f.published().running());
        f.clock->advance(30s);
        QCOMPARE(f.shown(10), QStringLiteral("0:08"));
        QCOMPARE(f.log.count("step 7"), 0);
        QCOMPARE(f.videoPlays(), !videoHeld);
        f.playback.letGo(PauseCause(cause));
        QVERIFY(f.published().running());
        QVERIFY(f.videoPlays());
        f.clock->advance(500ms); // the rest of the held second
        QCOMPARE(f.shown(10), QStringLiteral("0:07"));
        QCOMPARE(f.log, (QStringList{"step 9", "step 8", "cues held", "cues let go", "step 7"}));
    }

    // Causes compose: letting go of one leaves the others holding; holding twice is holding once.
    void causesCompose()
    {
        Fixture f;
        f.startStep(10);
        f.playback.hold(PauseCause::Instructions);
        f.playback.hold(PauseCause::Dialog);
        f.playback.hold(PauseCause::Dialog);
        QVERIFY(!f.videoPlays());
        f.playback.letGo(PauseCause::Dialog);
        QVERIFY(f.published().paused());
        QVERIFY(f.videoPlays()); // the instructions let the video play
        f.clock->advance(5s);
        QCOMPARE(f.shown(10), QStringLiteral("0:10"));
        f.playback.letGo(PauseCause::User); // not holding: nothing changes
        QVERIFY(f.published().paused());
        f.playback.letGo(PauseCause::Instructions);
        QVERIFY(f.published().running());
        QCOMPARE(f.log.count("cues held"), 1);
        QCOMPARE(f.log.count("cues let go"), 1);
    }

    // The play control: a running step pauses; a held one runs again whoever held it. A dialog closed without
    // resuming leaves the step held as if the user had paused it.
    void toggleAndKeepHeld()
    {
        Fixture f;
        f.startStep(10);
        f.playback.toggle();
        QCOMPARE(f.published().pausedBy, int(PauseCause::User));
        f.playback.toggle();
        QVERIFY(f.published().running());
        f.playback.hold(PauseCause::Dialog);
        f.playback.keepHeldByUser(PauseCause::Dialog);
        QCOMPARE(f.published().pausedBy, int(PauseCause::User));
        f.playback.keepHeldByUser(PauseCause::FocusLoss); // not holding: nothing to keep
        QCOMPARE(f.published().pausedBy, int(PauseCause::User));
        f.playback.hold(PauseCause::FocusLoss);
        f.playback.toggle();
        QVERIFY(f.published().running());
    }

    // A new step starts running: the holds of the step before end with it, its video plays again, and its
    // countdown counts from full even where the step before had the same length and was held.
    void aNewStepRuns()
    {
        Fixture f;
        f.startStep(10, "first");
        f.clock->advance(3500ms);
        f.playback.hold(PauseCause::User);
        f.playback.hold(PauseCause::FocusLoss);
        f.startStep(10, "second");
        QVERIFY(f.published().running());
        QCOMPARE(f.shown(10), QStringLiteral("0:10"));
        QVERIFY(f.videoPlays());
        f.clock->advance(1s);
        QCOMPARE(f.shown(10), QStringLiteral("0:09"));
        QCOMPARE(f.log.filter("first").size(), 3);
        QCOMPARE(f.log.last(), QStringLiteral("second 9"));
        QCOMPARE(f.log.count("cues let go"), 1);
    }

    // Holding before any step, or after the end, holds nothing; the end lets the cues go and cancels the ticks.
    void nothingToHoldOutsideASteps()
    {
        Fixture f;
        f.playback.hold(PauseCause::User);
        QCOMPARE(f.published(), PlaybackState{});
        f.startStep(3);
        f.playback.hold(PauseCause::User);
        f.playback.end();
        QCOMPARE(f.published(), PlaybackState{});
        f.playback.hold(PauseCause::Dialog);
        QCOMPARE(f.published(), PlaybackState{});
        f.clock->advance(10s);
        QVERIFY(f.log.filter("step").isEmpty());
        QCOMPARE(f.clock->pendingCount(), 0);
    }
};

QTEST_MAIN(TestExercisePlayback)
#include "tst_exercise_playback.moc"
