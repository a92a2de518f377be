/*
 * Drives the holder that keeps one player for each address, with a fake service in place of
 * QtMultimedia, so that loading can be held open, failed or finished at will. A test observes an
 * address, which makes the holder ask the service for a player, then reads the holder's state and
 * the list of commands the fake player recorded. Subscriptions decide the lifetime: once the last
 * one is dropped, the holder goes at the end of the turn, which the tests bring about with
 * endOfTurn(). The order of dropping, observing and ending the turn is therefore what many of
 * these tests are about.
 */
#include "fake_video_player_service.h"
#include "video_holds.h"
#include "video_player_notifier.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

using PlayerState = AsyncValue<std::shared_ptr<VideoPlayer>>;

// Nothing is fetched from these addresses; they are keys that tell the holders and the fake
// players apart.
const QString kSquat = QStringLiteral("https://cdn.example.com/videos/squat.mp4");
const QString kLunge = QStringLiteral("https://cdn.example.com/videos/lunge.mp4");

// The callback is empty because only the subscription matters: it keeps the holder alive. The
// caller must keep the result, since dropping it ends the observation.
Subscription observe(Container &c, const QString &url)
{
    return c.listen(videoPlayerNotifierProvider(url), [](const PlayerState &, const PlayerState &) {});
}

// Runs the events already waiting, among them the removal of holders that nobody observes any
// more.
void endOfTurn() { QCoreApplication::processEvents(); }

} // namespace

// The shared player holder of a URL, on fake players.
class TestVideoPlayerNotifier : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeVideoPlayerService> service;
    std::unique_ptr<Container> container;

    // A single look at the state, not an observation. Tests keep a subscription beside it so that
    // the holder stays.
    PlayerState stateOf(const QString &url) { return container->read(videoPlayerNotifierProvider(url)); }

private slots:
    void init()
    {
        service = std::make_shared<FakeVideoPlayerService>();
        // The test shares the service with the container, so it can set up failures beforehand and
        // inspect the players afterwards.
        container = std::make_unique<Container>(std::vector<Override>{overrideWith(service)});
    }
    void cleanup()
    {
        // The container goes first, then one turn lets its leftover work finish while the fake
        // service is still there.
        container.reset();
        endOfTurn();
    }

    void buildInitialisesThenLoopsMutesAndPlays()
    {
        auto sub = observe(*container, kSquat);
        QVERIFY(stateOf(kSquat).isLoading());
        QTRY_VERIFY(stateOf(kSquat).hasValue());
        QCOMPARE(service->requested, QStringList{kSquat});
        FakeVideoPlayer *player = service->player(0);
        // value() leads to the shared_ptr in the state, so get() on it gives the raw player to
        // compare.
        QCOMPARE(stateOf(kSquat).value()->get(), player);
        // The order counts: muting comes before play, so no sound is heard at the start.
        QCOMPARE(player->commands(), (QStringList{"initialize", "setLooping(true)", "setVolume(0)", "play"}));
        QVERIFY(player->isPlaying());
        QVERIFY(player->isLooping());
        QCOMPARE(player->volume(), 0.0);
    }

    // A held address: the player that becomes ready (made before or after the hold) waits paused on its first
    // frame, follows the hold as it comes and goes, and counts holders: each lets go of its own.
    void aHeldAddressStartsPausedAndFollowsItsHolds_data()
    {
        QTest::addColumn<bool>("heldBeforeItIsMade");
        QTest::newRow("held before the player is made") << true;
        QTest::newRow("held while it loads") << false;
    }
    void aHeldAddressStartsPausedAndFollowsItsHolds()
    {
        QFETCH(bool, heldBeforeItIsMade);
        const auto holds = container->read(videoHoldsProvider);
        // Manual keeps the initialisation open until finishInitialization(), which leaves room to
        // place a hold while the player loads.
        service->initialization.insert(kSquat, FakeVideoPlayer::Initialization::Manual);
        if (heldBeforeItIsMade)
            holds->hold(kSquat);
        auto sub = observe(*container, kSquat);
        // Lets the holder ask for its player, so that in the second row the hold arrives after the
        // player was made.
        endOfTurn();
        if (!heldBeforeItIsMade)
            holds->hold(kSquat);
        holds->hold(kSquat); // a second holder
        FakeVideoPlayer *player = service->player(0);
        QVERIFY(player);
        player->finishInitialization();
        QTRY_VERIFY(stateOf(kSquat).hasValue());
        // The usual start without its last command, "play".
        QCOMPARE(player->commands(), (QStringList{"initialize", "setLooping(true)", "setVolume(0)"}));
        QVERIFY(!player->isPlaying());
        // Two holds were taken, so this leaves one and the player stays paused. The next letGo()
        // brings the count to zero and starts it, and a new hold pauses it again.
        holds->letGo(kSquat);
        QVERIFY(!player->isPlaying());
        holds->letGo(kSquat);
        QVERIFY(player->isPlaying());
        holds->hold(kSquat);
        QVERIFY(!player->isPlaying());
        // Holds belong to one address; the other is untouched.
        QVERIFY(!holds->isHeld(kLunge));
        holds->letGo(kSquat);
    }

    void oneUrlIsOneHolderWithOnePlayer()
    {
        auto first = observe(*container, kSquat);
        // An equal URL made separately names the same holder.
        auto second = observe(*container, QString(kSquat.toUtf8()));
        auto other = observe(*container, kLunge);
        QTRY_VERIFY(stateOf(kSquat).hasValue() && stateOf(kLunge).hasValue());
        // Two observers of this address, yet the service was asked once.
        QCOMPARE(service->requested.count(kSquat), 1);
        QCOMPARE(service->requested.count(kLunge), 1);
        QVERIFY(*stateOf(kSquat).value() != *stateOf(kLunge).value());

        // An operation through the holder acts on the one player both observers see.
        container->notifier(videoPlayerNotifierProvider(kSquat)).pause();
        QVERIFY(!(*stateOf(kSquat).value())->isPlaying());
        QVERIFY((*stateOf(kLunge).value())->isPlaying());
    }

    void failureGivesTheErrorState_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("no player for the URL") << "service";
        QTest::newRow("player cannot initialise") << "initialisation";
    }
    void failureGivesTheErrorState()
    {
        QFETCH(QString, failing);
        // The two rows fail at different points: either the service gives no player at all, or it
        // gives one whose initialisation fails.
        if (failing == "service")
            service->failingUrls << kSquat;
        else
            service->initialization.insert(kSquat, FakeVideoPlayer::Initialization::FailSoon);
        auto sub = observe(*container, kSquat);
        QTRY_VERIFY(stateOf(kSquat).hasError());
        // Both failures end in the same message, so the state does not tell them apart.
        QCOMPARE(stateOf(kSquat).errorMessage(), QStringLiteral("Failed to load video"));
        QVERIFY(!stateOf(kSquat).hasValue());
        // Only this row has a player to look at; in the other the service refused to make one.
        if (failing == "initialisation") {
            // The failed player is released at once and was never started.
            QVERIFY(service->player(0)->isReleased());
            QVERIFY(!service->player(0)->commands().contains("play"));
        }
    }

    void withoutTheServiceOverrideTheHolderFails()
    {
        Container bare;
        auto sub = observe(bare, kSquat);
        QTRY_VERIFY(bare.read(videoPlayerNotifierProvider(kSquat)).hasError());
        // Without an override the provider's own error comes through, instead of the fixed message
        // of a failed load.
        QVERIFY(bare.read(videoPlayerNotifierProvider(kSquat)).errorMessage().contains("not implemented"));
    }

    void operationsWithoutAReadyPlayerDoNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("still initialising") << "loading";
        QTest::newRow("initialisation failed") << "failed";
        QTest::newRow("no player at all") << "no player";
    }
    void operationsWithoutAReadyPlayerDoNothing()
    {
        QFETCH(QString, situation);
        if (situation == "loading")
            service->initialization.insert(kSquat, FakeVideoPlayer::Initialization::Manual);
        else if (situation == "failed")
            service->initialization.insert(kSquat, FakeVideoPlayer::Initialization::FailSoon);
        else
            service->failingUrls << kSquat;
        auto sub = observe(*container, kSquat);
        // Each situation has to be reached before the operations run: a player that is still
        // initialising, or a state that already holds the error.
        if (situation == "loading")
            QTRY_VERIFY(service->player(0));
        else
            QTRY_VERIFY(stateOf(kSquat).hasError());
        // The commands so far, to show that the operations add none. With no player the list stays
        // empty and the later comparison is left out.
        const QStringList before = service->player(0) ? service->player(0)->commands() : QStringList();

        auto &notifier = container->notifier(videoPlayerNotifierProvider(kSquat));
        notifier.play();
        notifier.pause();
        notifier.reset();

        if (service->player(0))
            QCOMPARE(service->player(0)->commands(), before);
        const PlayerState after = stateOf(kSquat);
        QCOMPARE(after.hasValue(), false);
        // Still loading in the first row, an error in the others: the operations leave the state
        // as it was.
        QCOMPARE(after.isLoading(), situation == "loading");
    }

    void operationsActOnTheReadyPlayer()
    {
        auto sub = observe(*container, kSquat);
        QTRY_VERIFY(stateOf(kSquat).hasValue());
        FakeVideoPlayer *player = service->player(0);
        // The reference is good only while the holder exists, which "sub" ensures.
        auto &notifier = container->notifier(videoPlayerNotifierProvider(kSquat));

        notifier.pause();
        QVERIFY(!player->isPlaying());
        notifier.play();
        QVERIFY(player->isPlaying());
        notifier.pause();
        // reset() while paused: back to the start, then playing.
        notifier.reset();
        // mid(4) skips the four commands of the start (initialize, setLooping, setVolume, play).
        // What remains are the three calls above, then the two commands that reset() gives.
        QCOMPARE(player->commands().mid(4), (QStringList{"pause", "play", "pause", "seekTo(0)", "play"}));
        QVERIFY(player->isPlaying());
        QCOMPARE(player->position(), 0);
    }

    void thePlayerIsReleasedWhenTheLastObserverGoes()
    {
        // Held by pointer so that each observation can be ended at a chosen moment instead of at
        // the end of the scope.
        auto first = std::make_unique<Subscription>(observe(*container, kSquat));
        auto second = std::make_unique<Subscription>(observe(*container, kSquat));
        QTRY_VERIFY(stateOf(kSquat).hasValue());
        // A weak pointer, as a strong one would keep the player alive and expired() could never
        // become true.
        std::weak_ptr<FakeVideoPlayer> player = service->weakPlayer(0);

        first.reset();
        endOfTurn();
        QVERIFY(!player.lock()->isReleased());

        second.reset();
        // Still there for the rest of this turn (a screen swap keeps it) ...
        QVERIFY(container->exists(videoPlayerNotifierProvider(kSquat)));
        QVERIFY(!player.lock()->isReleased());
        // ... and released at its end.
        endOfTurn();
        QVERIFY(!container->exists(videoPlayerNotifierProvider(kSquat)));
        QTRY_VERIFY(player.expired());

        // Showing the URL again makes a new player.
        auto again = observe(*container, kSquat);
        QTRY_VERIFY(stateOf(kSquat).hasValue());
        // The second request shows that the released player was not used again.
        QCOMPARE(service->requested.count(kSquat), 2);
    }

    void releasedEvenWhenTheObserverGoesDuringInitialisation()
    {
        service->initialization.insert(kSquat, FakeVideoPlayer::Initialization::Manual);
        auto sub = std::make_unique<Subscription>(observe(*container, kSquat));
        QTRY_VERIFY(service->player(0));
        // A strong pointer this time: the player must outlive its release so that its
        // initialisation can still be finished below.
        auto player = service->weakPlayer(0).lock();
        sub.reset();
        endOfTurn();
        QVERIFY(!container->exists(videoPlayerNotifierProvider(kSquat)));
        QVERIFY(player->isReleased());
        // A late end of initialisation starts nothing.
        player->finishInitialization();
        QVERIFY(!player->isPlaying());
        // Released straight after "initialize": the late finish added no looping, volume or play
        // command.
        QCOMPARE(player->commands(), (QStringList{"initialize", "release"}));
    }

    void screenSwapWithinOneTurnKeepsThePlayer()
    {
        auto sub = std::make_unique<Subscription>(observe(*container, kSquat));
        QTRY_VERIFY(stateOf(kSquat).hasValue());
        // No event runs between dropping this subscription and making the next, so when the turn
        // ends the holder is observed again and stays.
        sub.reset();
        auto next = observe(*container, kSquat);
        endOfTurn();
        QVERIFY(!service->player(0)->isReleased());
        QCOMPARE(service->requested.count(kSquat), 1);
    }
};

// The fake players need no window, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestVideoPlayerNotifier)
#include "tst_video_player_notifier.moc"
