// The prescription player walked through its screen's view model with the screen's observers present, as QML has
// them (the step's TimerText and video), on the virtual clock: every half second of a round of the sequence;
// pausing during the name clip and after the tips; the instructions over a paused exercise; CONFIRM under open
// instructions; a pick that fails followed by a good one; and silence after leaving.

#include "features/exercise_player/presentation/player_screen.h"
#include "prescription_harness.h"

#include "prescription_overview_view_model.h"
#include "router.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

using Step = PrescriptionOverviewViewModel::Step;

struct PlayerScreenOf : PlayerScreen<PrescriptionOverviewViewModel> {
    explicit PlayerScreenOf(PrescriptionHarness &h)
        : PlayerScreen(*h.container, h.video,
                       [](const PrescriptionOverviewViewModel &vm) {
                           if (vm.status() != ScreenViewModel::Data)
                               return 0;
                           return vm.step() == Step::Exercise ? vm.duration() : vm.seconds();
                       },
                       [](const PrescriptionOverviewViewModel &vm) { return vm.videoUrl(); })
    {
    }
};

// One line of what the screen shows: "exercise a 0:09 running awake playing".
QString seen(PlayerScreenOf &screen, PrescriptionHarness &h)
{
    const PrescriptionOverviewViewModel &vm = *screen.vm;
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(vm.step() == Step::Exercise ? "exercise" : "preview", vm.exerciseName(), screen.shownTime(),
             vm.controls()->running() ? "running" : "held", h.keepAwake->isAwake() ? "awake" : "asleep", screen.videoState());
}

void run(PrescriptionHarness &h, Millis by, Millis step = 100ms)
{
    for (Millis done{0}; done < by; done += step) {
        h.clock->advance(std::min(step, by - done));
        QCoreApplication::processEvents();
    }
}

// The player on a (10 s; its name clip lasts 2.5 s), picked from the list, with the screen on.
struct OnPlayer {
    PrescriptionHarness h;
    std::unique_ptr<PlayerScreenOf> screen;
    explicit OnPlayer(int segment = 5, int exercise = 1)
    {
        h.audio->durations.insert(h.localClip(nameClipOf("a")), 2500);
        h.audio->durations.insert(h.localClip(nameClipOf("b")), 2500);
        h.pick(segment, exercise);
        screen = std::make_unique<PlayerScreenOf>(h);
    }
    PrescriptionOverviewViewModel &vm() { return *screen->vm; }
    PlayerControls &controls() { return *screen->vm->controls(); }
};

} // namespace

class TestPrescriptionPlayerWalk : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // Every half second from the pick of a through the sequence and round to a again: each exercise shows its
    // full length for its first second and 0:00 for its last, runs, keeps the screen awake and plays its video.
    void everySecondOfARound()
    {
        OnPlayer p;
        struct Expected {
            QString what;
            int length; // what the countdown starts at
            int seconds; // how long the step lasts
        };
        const QList<Expected> plan{{"exercise a", 10, 11}, {"preview b", 5, 5}, {"exercise b", 6, 7}, {"preview c", 5, 5},
                                   {"exercise c", 8, 9},   {"preview a", 5, 5}, {"exercise a", 10, 11}};
        QStringList expected, actual;
        run(p.h, 500ms);
        for (const Expected &step : plan)
            for (int s = 0; s < step.seconds; ++s) {
                expected << QStringLiteral("%1 %2 running awake playing").arg(step.what, durationString(std::max(0, step.length - s)));
                actual << seen(*p.screen, p.h);
                run(p.h, 1s);
            }
        QCOMPARE(actual, expected);
        QCOMPARE(p.h.keepAwake->events.count(QStringLiteral("acquire")), 1);
    }

    // A pause during the name clip holds the name and the tips' wait: nothing starts while paused, the tips of the
    // exercise before never sound again, and the resume plays the rest of the name and then its own tips.
    void pauseDuringTheNameClip_data()
    {
        QTest::addColumn<bool>("secondExercise"); // paused on b, after a's tips had played
        QTest::newRow("the first exercise") << false;
        QTest::newRow("the next exercise") << true;
    }
    void pauseDuringTheNameClip()
    {
        QFETCH(bool, secondExercise);
        OnPlayer p;
        const QString name = secondExercise ? "b" : "a";
        if (secondExercise) {
            run(p.h, 16s); // a, then b's preview
            QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise b 0:06 running awake playing"));
        }
        run(p.h, 1s);
        const QStringList before = p.h.played();
        QCOMPARE(before.last(), name + "-name.mp3");
        p.controls().playPause();
        run(p.h, 20s);
        QCOMPARE(p.h.played(), before);
        QVERIFY(!p.controls().running());
        p.controls().playPause();
        QCOMPARE(p.h.played(), before + QStringList{name + "-name.mp3"}); // the rest of the name
        run(p.h, 1400ms);
        QCOMPARE(p.h.played().size(), before.size() + 1);
        run(p.h, 200ms);
        QCOMPARE(p.h.played().last(), name + "-tips.mp3");
    }

    // Paused after the tips have ended: the pause and the resume sound nothing.
    void pauseAfterTheTips()
    {
        OnPlayer p;
        run(p.h, 3s);
        QCOMPARE(p.h.played().last(), QStringLiteral("a-tips.mp3"));
        p.h.audio->playerFor(p.h.localClip(tipsClipOf("a")))->finish();
        const qsizetype heard = p.h.played().size();
        p.controls().playPause();
        run(p.h, 5s);
        p.controls().playPause();
        QCOMPARE(p.h.played().size(), heard);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:07 running awake playing"));
    }

    // The instructions over a paused exercise keep it paused, video and countdown alike; closing them leaves it so
    // until play.
    void instructionsWhilePaused()
    {
        OnPlayer p;
        run(p.h, 3500ms);
        p.controls().playPause();
        p.controls().toggleInstructions();
        run(p.h, 5s);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:07 held asleep paused"));
        p.controls().toggleInstructions();
        run(p.h, 5s);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:07 held asleep paused"));
        p.controls().playPause();
        run(p.h, 1s);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:06 running awake playing"));
    }

    // The instructions hold the countdown but not the video; CONFIRM of the audio dialog opened under them lets go
    // of the dialog's hold only; closing the instructions then lets the exercise run with its video.
    void confirmUnderOpenInstructions()
    {
        OnPlayer p;
        run(p.h, 3500ms);
        p.controls().toggleInstructions();
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:07 held asleep playing"));
        p.controls().openAudioSettings();
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:07 held asleep paused"));
        p.controls().confirmAudioSettings();
        run(p.h, 3s);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:07 held asleep playing"));
        p.controls().toggleInstructions();
        run(p.h, 1s);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:06 running awake playing"));
    }

    // CONFIRM of a dialog opened over an exercise the user had paused leaves it paused.
    void confirmKeepsAUserPause()
    {
        OnPlayer p;
        run(p.h, 2500ms);
        p.controls().playPause();
        p.controls().openAudioSettings();
        p.controls().confirmAudioSettings();
        run(p.h, 3s);
        QCOMPARE(seen(*p.screen, p.h), QStringLiteral("exercise a 0:08 held asleep paused"));
    }

    // A video that finishes loading after its step was held stays paused, whoever held it; it plays once the hold
    // goes.
    void videoReadyAfterTheHold_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("video");
        QTest::newRow("paused half a second after the pick") << 500 << "user" << "a";
        QTest::newRow("the audio dialog") << 500 << "audio" << "a";
        QTest::newRow("focus loss on the exercise") << 500 << "focus" << "a";
        QTest::newRow("focus loss on a preview") << 11200 << "focus" << "b";
    }
    void videoReadyAfterTheHold()
    {
        QFETCH(int, atMs);
        QFETCH(QString, hold);
        QFETCH(QString, video);
        PrescriptionHarness h;
        h.video->initialization.insert(prescribed(0, video, 1).exerciseVideo, FakeVideoPlayer::Initialization::Manual);
        h.pick(5, 1);
        PlayerScreenOf screen(h);
        PlayerControls &controls = *screen.vm->controls();
        run(h, Millis(atMs));
        QCOMPARE(screen.vm->exerciseName(), video);
        if (hold == "user")
            controls.playPause();
        else if (hold == "audio")
            controls.openAudioSettings();
        else
            controls.focusLost();
        QCOMPARE(screen.stateOnceLoaded([&h](Millis by) { run(h, by); }), QStringLiteral("paused"));

        if (hold == "audio")
            controls.confirmAudioSettings();
        else if (hold == "focus") {
            controls.focusGained();
            if (screen.vm->step() == Step::Exercise)
                controls.playPause();
        } else
            controls.playPause();
        QVERIFY(controls.running());
        QCOMPARE(screen.videoState(), QStringLiteral("playing"));
    }

    // Restart: through the 5-second wait the countdown shows the exercise's full duration, still; then it counts.
    void restartWaitShowsTheFullDuration()
    {
        OnPlayer p;
        run(p.h, 4s);
        QCOMPARE(p.screen->shownTime(), QStringLiteral("0:06"));
        p.vm().previous();
        QStringList shown;
        for (int s = 0; s < 8; ++s) {
            shown << p.screen->shownTime();
            run(p.h, 1s);
        }
        QCOMPARE(shown, (QStringList{"0:10", "0:10", "0:10", "0:10", "0:10", "0:10", "0:09", "0:08"}));
        // Paused and played again during the wait, it still shows the full duration.
        p.vm().previous();
        run(p.h, 1500ms);
        p.controls().playPause();
        run(p.h, 3s);
        p.controls().playPause();
        QCOMPARE(p.screen->shownTime(), QStringLiteral("0:10"));
        run(p.h, 4500ms);
        QCOMPARE(p.screen->shownTime(), QStringLiteral("0:09"));
    }

    // Focus lost under the audio dialog: back in the window, close and CONFIRM let the exercise run again, a tap
    // beside keeps it held, and a pause made before the dialog stays.
    void focusLossUnderTheAudioDialog_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("pausedBefore");
        QTest::addColumn<bool>("runsAfter");
        QTest::newRow("close") << "close" << false << true;
        QTest::newRow("confirm") << "confirm" << false << true;
        QTest::newRow("beside") << "outside" << false << false;
        QTest::newRow("paused first, confirm") << "confirm" << true << false;
    }
    void focusLossUnderTheAudioDialog()
    {
        QFETCH(QString, closeWith);
        QFETCH(bool, pausedBefore);
        QFETCH(bool, runsAfter);
        OnPlayer p;
        run(p.h, 2s);
        if (pausedBefore)
            p.controls().playPause();
        p.controls().openAudioSettings();
        p.controls().focusLost();
        run(p.h, 10s);
        p.controls().focusGained();
        QVERIFY(!p.controls().running());
        if (closeWith == "confirm")
            p.controls().confirmAudioSettings();
        else if (closeWith == "close")
            p.controls().closeAudioSettings();
        else
            p.controls().dismissAudioSettings();
        QCOMPARE(p.controls().running(), runsAfter);
        QCOMPARE(p.screen->videoState(), runsAfter ? QStringLiteral("playing") : QStringLiteral("paused"));
    }

    // A pick the player does not hold shows the error screen; the next good pick plays, and leaving it stops it:
    // no tick, no sound, the screen may sleep.
    void failedPickThenAGoodOne()
    {
        PrescriptionHarness h;
        h.pick(7, 1);
        {
            PlayerScreenOf failed(h);
            QCOMPARE(failed.vm->status(), ScreenViewModel::Error);
            failed.leave();
        }
        h.pick(9, 3);
        auto screen = std::make_unique<PlayerScreenOf>(h);
        run(h, 1500ms);
        QCOMPARE(seen(*screen, h), QStringLiteral("exercise c 0:07 running awake playing"));
        screen->leave();
        h.audio->events.clear();
        run(h, 60s);
        QVERIFY(h.played().isEmpty());
        QVERIFY(!h.keepAwake->isAwake());
        QCOMPARE(h.clock->pendingCount(), 0);
    }

    // Leaving at odd moments (the name loading, the tips pending, paused) leaves nothing to sound or tick.
    void silenceAfterLeaving_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<bool>("paused");
        QTest::newRow("as it starts") << 0 << false;
        QTest::newRow("tips pending") << 1200 << false;
        QTest::newRow("paused with the tips pending") << 1200 << true;
        QTest::newRow("in the preview") << 12000 << false;
    }
    void silenceAfterLeaving()
    {
        QFETCH(int, atMs);
        QFETCH(bool, paused);
        OnPlayer p;
        run(p.h, Millis(atMs));
        if (paused)
            p.controls().playPause();
        p.h.audio->events.clear();
        p.screen->leave();
        run(p.h, 60s);
        QVERIFY(p.h.played().isEmpty());
        QCOMPARE(p.h.clock->pendingCount(), 0);
    }
};

QTEST_MAIN(TestPrescriptionPlayerWalk)
#include "tst_prescription_player_walk.moc"
