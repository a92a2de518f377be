// The workout session's sound cues: which player each request stops and plays under the user's switches, the
// clips fetched through the media cache, loads that are slow or fail, and the end of the session. Fake players on
// the virtual clock; the cache is real, in a temporary folder.

#include "audio_harness.h"
#include "audio_player_controller.h"
#include "audio_settings_controller.h"
#include "fake_audio_player.h"
#include "media/media_server.h"
#include "media_cache_provider.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {


// Each test builds its own harness or container, makes one or more requests, then reads the fake
// players' event log to see who was loaded, stopped, played or released. A Cue in a data table
// picks the request, and request() turns it into the controller call. Most tests start from
// ready(), which moves the virtual clock far enough for the bundled sounds to load; those that
// need a load still in progress take controller() and move the clock in steps. Where an exact log
// matters, the events of the setup are cleared just before the request under test.
enum class Cue { Welcome, Name, Tips, HalfWay, Countdown, Complete };

// Only the name and the form tips use `url`; the other cues ignore it, so their rows pass an empty
// string.
void request(AudioPlayerController &audio, Cue cue, const QString &url)
{
    // With no default case, a compiler that checks enum switches can point out a Cue added without
    // a call here.
    switch (cue) {
    case Cue::Welcome: audio.playInitialSound(); break;
    case Cue::Name: audio.playExerciseName(url); break;
    case Cue::Tips: audio.playExcerciseFormTips(url); break;
    case Cue::HalfWay: audio.playHalfWaySound(); break;
    case Cue::Countdown: audio.playCountdownSound(); break;
    case Cue::Complete: audio.playWorkoutCompleteSound(); break;
    }
}

} // namespace

// Lets a Cue be stored in the test table and fetched back as a QVariant. The macro specializes a
// Qt template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Cue)

class TestAudioPlayerController : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, when the row's harness is already gone, so events still queued
    // are handled before the next row starts.
    void cleanup() { QCoreApplication::processEvents(); }

    // Each cue, with each switch off in turn: what sounded before is stopped first whatever the switches say, and
    // the cue plays unless its own switch is off.
    void eachCueFollowsItsSwitch_data()
    {
        // `sounds` is the one sound expected to play, or empty when the cue must stay silent.
        QTest::addColumn<Cue>("cue");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("switchedOff");
        QTest::addColumn<QString>("sounds");
        struct Row {
            const char *name;
            Cue cue;
            QString url;
            QString sound;
            QString ownSwitch;
        };
        const Row rows[] = {
            {"welcome", Cue::Welcome, {}, "welcome", "timing cues"},
            {"name", Cue::Name, kNameClip, "squat-name.mp3", "audio name"},
            {"form tips", Cue::Tips, kTipsClip, "squat-tips.mp3", "form tips"},
            {"half-way", Cue::HalfWay, {}, "half-way", "timing cues"},
            {"countdown", Cue::Countdown, {}, "countdown", "timing cues"},
            {"complete", Cue::Complete, {}, "complete", "timing cues"},
        };
        // Six cues times four switch settings give 24 rows. Each cue is silent in exactly one of
        // them: "name" with "audio name" off expects nothing, while "name" with "timing cues" off
        // still expects squat-name.mp3.
        for (const Row &row : rows)
            for (const QString off : {"nothing", "audio name", "timing cues", "form tips"})
                QTest::addRow("%s, %s off", row.name, qPrintable(off))
                    << row.cue << row.url << off << (off == row.ownSwitch ? QString() : row.sound);
        // An empty address is silent with every switch on, yet the test body still requires the
        // earlier sound to be stopped.
        QTest::newRow("name without an address") << Cue::Name << QString() << "nothing" << QString();
        QTest::newRow("form tips without an address") << Cue::Tips << QString() << "nothing" << QString();
    }
    void eachCueFollowsItsSwitch()
    {
        QFETCH(Cue, cue);
        QFETCH(QString, url);
        QFETCH(QString, switchedOff);
        QFETCH(QString, sounds);
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        // Gives the request something to stop: the complete sound is still playing when the cue
        // under test arrives.
        audio.playWorkoutCompleteSound();
        QCOMPARE(h.played(), QStringList{"complete"});
        if (switchedOff == "audio name")
            h.settings().setAudioName();
        else if (switchedOff == "timing cues")
            h.settings().setTimingCues();
        else if (switchedOff == "form tips")
            h.settings().setFormTips();
        // Drops the loads and the first play, so the log begins with what the request itself
        // causes.
        h.audio->events.clear();

        request(audio, cue, url);
        // The stop must be the very first entry, ahead of any load or play. value(0) gives an
        // empty string for an empty log, so that case fails the comparison instead of reading out
        // of range.
        QCOMPARE(h.log().value(0), "stop complete");
        // Just one stop: players that are not sounding get no command.
        QCOMPARE(h.commandsOf("stop"), QStringList{"complete"});
        QCOMPARE(h.played(), sounds.isEmpty() ? QStringList{} : QStringList{sounds});
    }

    void timingSoundsStartFromTheBeginningEachTime_data()
    {
        QTest::addColumn<Cue>("cue");
        QTest::addColumn<QString>("sound");
        QTest::newRow("half-way") << Cue::HalfWay << "half-way";
        QTest::newRow("countdown") << Cue::Countdown << "countdown";
        QTest::newRow("complete") << Cue::Complete << "complete";
    }
    void timingSoundsStartFromTheBeginningEachTime()
    {
        QFETCH(Cue, cue);
        QFETCH(QString, sound);
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        h.audio->events.clear();
        request(audio, cue, {});
        request(audio, cue, {});
        // The first request finds the player silent, so it only rewinds and plays. The second
        // finds it sounding, so a stop comes before the rewind. The loads are missing because the
        // events were cleared after ready().
        QCOMPARE(h.commandsFor(sound), (QStringList{"seek", "play", "stop", "seek", "play"}));
    }

    // The steps: "tips" requests them, "pause"/"resume" are a hold and its end (the session paused and resumed),
    // "off" switches form tips off, "finish" lets them play to their end, "loaded" lets a slow load complete.
    void formTipsPauseAndResume_data()
    {
        QTest::addColumn<QStringList>("steps");
        // The commands expected on the tips player, in order, without its load.
        QTest::addColumn<QStringList>("tipsPlayer");
        QTest::newRow("paused, then resumed") << QStringList{"tips", "pause", "resume"} << QStringList{"play", "pause", "play"};
        QTest::newRow("switched off while paused: nothing resumes")
            << QStringList{"tips", "pause", "off", "resume"} << QStringList{"play", "pause", "stop"};
        // Switching off sends no command by itself: the pause still follows the play directly, and
        // the stop comes only after it.
        QTest::newRow("switched off while sounding: they sound to the pause, and not after")
            << QStringList{"tips", "off", "pause", "resume"} << QStringList{"play", "pause", "stop"};
        // After the end there is nothing to hold, so neither the pause nor the resume reaches the
        // player.
        QTest::newRow("played to their end: a resume does not repeat them")
            << QStringList{"tips", "finish", "pause", "resume"} << QStringList{"play"};
        QTest::newRow("paused while loading: silent once loaded") << QStringList{"tips", "pause", "loaded"} << QStringList{};
        QTest::newRow("paused while loading, resumed once loaded")
            << QStringList{"tips", "pause", "loaded", "resume"} << QStringList{"play"};
        // The hold is over before the load completes, so the tips play once, when loaded, with no
        // pause in the log.
        QTest::newRow("resumed before they loaded") << QStringList{"tips", "pause", "resume", "loaded"} << QStringList{"play"};
    }
    void formTipsPauseAndResume()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, tipsPlayer);
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        // Only this clip is slow, which leaves a window for steps that fall between the request
        // and the end of its load.
        h.audio->loadDelays.insert(h.localClip(kTipsClip), 300ms);
        for (const QString &step : steps) {
            if (step == "tips") {
                audio.playExcerciseFormTips(kTipsClip);
                // Rows without a "loaded" step are not about loading, so the load is completed
                // here at once. In the others it stays pending until that step moves the clock.
                if (!steps.contains("loaded"))
                    h.clock->advance(300ms);
            } else if (step == "pause") {
                audio.hold();
            } else if (step == "resume") {
                audio.letGo();
            } else if (step == "off") {
                h.settings().setFormTips();
            } else if (step == "finish") {
                h.audio->playerFor(h.localClip(kTipsClip))->finish();
            } else if (step == "loaded") {
                h.clock->advance(300ms);
            }
        }
        QStringList commands = h.commandsFor("squat-tips.mp3");
        // The load is the same in every row, so it is left out of the comparison.
        commands.removeAll("load");
        QCOMPARE(commands, tipsPlayer);
    }

    void clipPlayersAreReplacedOnEveryRequest_data()
    {
        QTest::addColumn<Cue>("cue");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("name") << Cue::Name << kNameClip << kOtherNameClip;
        QTest::newRow("form tips") << Cue::Tips << kTipsClip << kOtherTipsClip;
        // Asking for the same address must also make a new player, so a player is not reused just
        // because its clip matches.
        QTest::newRow("the same clip again") << Cue::Name << kNameClip << kNameClip;
    }
    void clipPlayersAreReplacedOnEveryRequest()
    {
        QFETCH(Cue, cue);
        QFETCH(QString, first);
        QFETCH(QString, second);
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        // The setup has already made players, so only the difference is counted.
        const int madeBefore = int(h.audio->made.size());
        request(audio, cue, first);
        FakeAudioPlayer *firstPlayer = h.audio->playerFor(h.localClip(first));
        QVERIFY(firstPlayer);
        h.audio->events.clear();

        request(audio, cue, second);
        FakeAudioPlayer *secondPlayer = h.audio->playerFor(h.localClip(second));
        // In the row that repeats a clip, both lookups use the same address, so this also requires
        // the lookup to find the newer player.
        QVERIFY(secondPlayer && secondPlayer != firstPlayer);
        QVERIFY(firstPlayer->isReleased());
        QCOMPARE(h.audio->made.size(), madeBefore + 2);
        const QString firstName = QUrl(first).fileName();
        const QString secondName = QUrl(second).fileName();
        // The old player is stopped and released before the new one starts to load, so two clips
        // cannot overlap.
        QCOMPARE(h.log(), (QStringList{"stop " + firstName, "release " + firstName, "load " + secondName, "play " + secondName}));
    }

    void aWelcomeAskedForWhileLoading_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("plays once loaded") << QString() << QStringList{"welcome"};
        QTest::newRow("stopped before then, stays silent") << "stop all" << QStringList{};
        QTest::newRow("followed by another cue, stays silent") << "countdown" << QStringList{"countdown"};
    }
    void aWelcomeAskedForWhileLoading()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, played);
        AudioHarness h;
        // Applies to every load, so the four bundled sounds need 4 x 300 ms = 1200 ms in all.
        h.audio->loadDelay = 300ms;
        AudioPlayerController &audio = h.controller();
        audio.playInitialSound();
        if (then == "stop all")
            audio.stopAll();
        else if (then == "countdown")
            audio.playCountdownSound();
        // Nothing has loaded yet. Only the first load has begun, even when the countdown was
        // requested, since a request does not change the loading order.
        QVERIFY(h.state().isLoading());
        QCOMPARE(h.commandsOf("load"), QStringList{"welcome"});
        QVERIFY(h.played().isEmpty());

        h.clock->advance(300ms);
        // At 300 ms only the welcome is loaded. It plays if nothing followed it; a requested
        // countdown is third in line and still has to wait.
        QCOMPARE(h.played(), then.isEmpty() ? played : QStringList{});
        // The four sounds load one after the other.
        h.clock->advance(900ms);
        QCOMPARE(h.commandsOf("load"), (QStringList{"welcome", "half-way", "countdown", "complete"}));
        QVERIFY(h.state().hasValue());
        QCOMPARE(*h.state().value(), true);
        // In the countdown row the request was remembered: the sound plays once its own load is
        // done, at 900 ms, without being asked for again.
        QCOMPARE(h.played(), played);
    }

    void aClipThatFailsIsLoggedOnceAndStaysSilent_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not playable") << "load" << "^exercise name not played: Failed to load sound$";
        QTest::newRow("not downloadable") << "download" << "^media download failed: ";
    }
    void aClipThatFailsIsLoggedOnceAndStaysSilent()
    {
        QFETCH(QString, failure);
        QFETCH(QString, logged);
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        QString clip = kNameClip;
        if (failure == "load")
            h.audio->failingUrls.insert(h.localClip(kNameClip));
        else
            clip = unreachableUrl("/audio/squat-name.mp3");
        // Set up before the request so that the signal cannot be missed.
        QSignalSpy downloadFailed(h.cache.get(), &MediaCache::downloadFailed);
        // Each call accepts one matching warning and fails the test if none comes. Together with
        // the next line, which fails on any further warning, it proves that the failure is logged
        // exactly once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        QTest::failOnWarning(QRegularExpression("."));

        audio.playExerciseName(clip);
        // The download fails over the real network, which the virtual clock does not drive, so
        // this waits in real time. The load failure has already happened when the request returns.
        if (failure == "download")
            QTRY_COMPARE(downloadFailed.size(), 1);
        QVERIFY(h.played().isEmpty());
        // The next cues are not affected.
        audio.playExcerciseFormTips(kTipsClip);
        QCOMPARE(h.played(), QStringList{"squat-tips.mp3"});
    }

    void aBundledSoundThatFailsLeavesTheOthers()
    {
        AudioHarness h;
        h.audio->failingUrls.insert(AudioPlayerController::welcomeSound);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^bundled sound audio-welcome.mp3 not loaded: Failed to load sound$"));
        AudioPlayerController &audio = h.ready();
        QVERIFY(h.state().hasValue());
        // A failed bundled sound gives the value false, not an error state, so the controller
        // stays usable.
        QCOMPARE(*h.state().value(), false);
        QCOMPARE(h.commandsOf("load"), (QStringList{"welcome", "half-way", "countdown", "complete"}));
        audio.playInitialSound();
        audio.playCountdownSound();
        // The welcome request passes silently and does not get in the way of the countdown.
        QCOMPARE(h.played(), QStringList{"countdown"});
    }

    void clipsComeThroughTheMediaCache()
    {
        AudioHarness h;
        auto server = std::make_unique<MediaServer>();
        QVERIFY(server->isListening());
        server->serve("/audio/plank-name.mp3", "ID3 the plank", "audio/mpeg");
        const QString clip = server->urlFor("/audio/plank-name.mp3");
        // Gives the cached file a readable name in the log, in place of its path in the cache.
        h.names.insert(h.localClip(clip).toString(), "plank-name.mp3");
        AudioPlayerController &audio = h.ready();

        audio.playExerciseName(clip);
        // The clip arrives over a real local connection, so the test has to wait for it.
        QTRY_COMPARE(h.played(), QStringList{"plank-name.mp3"});
        QCOMPARE(server->requestsFor("/audio/plank-name.mp3"), 1);
        QFile cached(h.cache->pathFor(QUrl(clip)));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), "ID3 the plank");
        cached.close();

        // Without the server, the cached clip still plays, at once.
        server.reset();
        audio.playExerciseName(clip);
        // Compared without waiting: a cached clip plays within the request itself.
        QCOMPARE(h.played(), (QStringList{"plank-name.mp3", "plank-name.mp3"}));
    }

    void theEndOfTheSessionStopsThenReleasesEveryPlayer()
    {
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        audio.playExerciseName(kNameClip);
        audio.playExcerciseFormTips(kTipsClip);
        h.audio->events.clear();
        // Shared ownership keeps the fakes alive after the controller lets go of them, so their
        // released state can still be read below.
        QList<std::shared_ptr<FakeAudioPlayer>> live;
        for (const auto &player : h.audio->made)
            if (auto p = player.lock(); p && !p->isReleased())
                live << p;
        // The four bundled sounds, the name and the form tips; the players those two clips
        // replaced are already released and left out.
        QCOMPARE(live.size(), 6);

        h.container->invalidate(audioPlayerControllerProvider);
        // Only the tips are stopped, because starting them had already stopped the name. The stop
        // comes before all the releases.
        QCOMPARE(h.log(), (QStringList{"stop squat-tips.mp3", "release welcome", "release squat-name.mp3", "release squat-tips.mp3",
                                       "release half-way", "release countdown", "release complete"}));
        for (const auto &player : live)
            QVERIFY(player->isReleased());
        QVERIFY(!h.container->exists(audioPlayerControllerProvider));

        // The next session builds it again, with new players.
        h.audio->events.clear();
        h.ready().playCountdownSound();
        // Six players from the first session, two from its clip requests and six from the new
        // session. Released players stay in the count.
        QCOMPARE(h.audio->made.size(), 6 + 2 + 6);
        QCOMPARE(h.played(), QStringList{"countdown"});
    }

    void theEndOfTheSessionWhileLoadingEndsTheLoading()
    {
        AudioHarness h;
        h.audio->loadDelay = 300ms;
        AudioPlayerController &audio = h.controller();
        audio.playInitialSound();
        // 100 ms into a 300 ms load, so the session ends with the welcome still loading and its
        // request still waiting.
        h.clock->advance(100ms);
        h.container->invalidate(audioPlayerControllerProvider);
        h.clock->advance(10s);
        // Ten seconds would be enough for all four loads, yet no later one begins, and the pending
        // welcome does not play.
        QCOMPARE(h.commandsOf("load"), QStringList{"welcome"});
        QVERIFY(h.played().isEmpty());
    }

    // A module that did not say how to play sounds: the holder is in error and every request stays silent.
    void withoutAPlayerServiceEveryCueIsSilent()
    {
        // A bare container, without the overrides of the harness.
        Container container;
        AudioPlayerController &audio = container.notifier(audioPlayerControllerProvider);
        QVERIFY(container.read(audioPlayerControllerProvider).hasError());
        // There is no fake player to look at here, so the check is that every call returns without
        // throwing.
        for (Cue cue : {Cue::Welcome, Cue::Name, Cue::Tips, Cue::HalfWay, Cue::Countdown, Cue::Complete})
            request(audio, cue, kNameClip);
        audio.hold();
        audio.letGo();
        QCOMPARE(audio.exerciseNameDurationMs(), 0);
        // Ending a holder that is in error must work too.
        container.invalidate(audioPlayerControllerProvider);
    }

    void knowsTheLengthOfTheExerciseName()
    {
        AudioHarness h;
        AudioPlayerController &audio = h.ready();
        QCOMPARE(audio.exerciseNameDurationMs(), 0);
        h.audio->loadDelays.insert(h.localClip(kNameClip), 200ms);
        h.audio->durations.insert(h.localClip(kNameClip), 2300);
        h.audio->durations.insert(h.localClip(kOtherNameClip), 1700);
        audio.playExerciseName(kNameClip);
        // Still 0 while the clip loads: the length is known only once the load completes.
        QCOMPARE(audio.exerciseNameDurationMs(), 0);
        h.clock->advance(200ms);
        QCOMPARE(audio.exerciseNameDurationMs(), 2300);
        audio.playExerciseName(kOtherNameClip);
        // The second clip has no delay, so its length replaces 2300 at once.
        QCOMPARE(audio.exerciseNameDurationMs(), 1700);
    }
};

// The tests need an event loop for the network and queued events, but no GUI.
QTEST_GUILESS_MAIN(TestAudioPlayerController)
#include "tst_audio_player_controller.moc"
