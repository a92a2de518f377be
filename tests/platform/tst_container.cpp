/*
 * Exercises Container, which builds the state of a provider on first use, rebuilds it when
 * something it watched changes, and drops auto-dispose holders that nobody observes. The providers
 * declared first are the test subjects: a settings state, plain and async holders that watch its
 * user field, and families keyed by an argument. Each test makes its own container with a
 * VirtualClock, changes state through a notifier and compares what read and listen deliver.
 * Disposal waits for the event loop, so tests call endOfTurn() before they expect a holder to be
 * gone.
 */
#include "container.h"

#include <QtTest>

using namespace kinu;
using namespace std::chrono_literals;

namespace {

// Two fields, so that a test can change the one a holder watches or the one it doesn't. The
// comparison is what lets a notifier recognise an equal state.
struct Settings {
    QString user = QStringLiteral("u1");
    QString colour = QStringLiteral("red");
    bool operator==(const Settings &) const = default;
};

class SettingsNotifier : public Notifier<Settings> {
public:
    Settings build(Ref &) { return Settings{}; }
    // Puts a whole new state in place and copies the other field over, so a change of user leaves
    // the colour alone.
    void setUser(const QString &u) { setState(Settings{u, state().colour}); }
    void setColour(const QString &c) { setState(Settings{state().user, c}); }
};

const NotifierProvider<SettingsNotifier> settingsProvider("settingsProvider", Lifetime::KeepAlive);

// Counts how often the build runs. The build counters are shared by the tests, so init() sets them
// back to 0 before each one.
int greetingBuilds = 0;
const Provider<QString> greetingProvider("greetingProvider", Lifetime::AutoDispose, [](Ref &ref) {
    ++greetingBuilds;
    // Watches only the user field: a change of user rebuilds the greeting, a change of colour does
    // not.
    return QStringLiteral("hello ") + ref.watch(settingsProvider, &Settings::user);
});

// An async holder whose build waits on the clock, then reads the user.
int profileBuilds = 0;
class ProfileController : public AsyncNotifier<QString> {
public:
    QCoro::Task<QString> build(Ref &ref)
    {
        ++profileBuilds;
        // ref is used before the co_await and not after it. The watch is thus registered at once,
        // and a build that resumes late works from its own copy of the user, not from a ref whose
        // holder may be gone.
        const QString user = ref.watch(settingsProvider, &Settings::user);
        auto &clock = ref.clock();
        co_await clock.delay(1s);
        // Comes after the wait, so the exception ends a running build and reaches observers as an
        // error state.
        if (user == QStringLiteral("broken"))
            throw KinuException(QStringLiteral("no profile for broken"));
        co_return QStringLiteral("profile of ") + user;
    }
    // Sets a finished value directly, with no build and no loading state in between.
    void rename(const QString &to) { setState(AsyncValue<QString>::data(to)); }
};
const NotifierProvider<ProfileController> profileProvider("profileProvider", Lifetime::AutoDispose);

// A family: one holder per argument value.
int squareBuilds = 0;
const ProviderFamily<int, int> squareProvider("squareProvider", Lifetime::AutoDispose, [](Ref &, const int &n) {
    ++squareBuilds;
    return n * n;
});

// The argument of the family reaches build after the Ref. Keep-alive lets a count survive although
// nobody listens to it.
struct Counter : Notifier<int> {
    int build(Ref &, const QString &) { return 0; }
    void increment() { setState(state() + 1); }
};
const NotifierProviderFamily<Counter, QString> counterProvider("counterProvider", Lifetime::KeepAlive);

// Takes 5 s on the clock, long enough for a test to drop the holder while its build is still
// waiting.
const AsyncProvider<int> slowNumberProvider("slowNumberProvider", Lifetime::AutoDispose, [](Ref &ref) -> QCoro::Task<int> {
    auto &clock = ref.clock();
    co_await clock.delay(5s);
    co_return 42;
});

struct Service {
    QString kind;
};
const Provider<std::shared_ptr<Service>> serviceProvider("serviceProvider", Lifetime::KeepAlive, [](Ref &) {
    return std::make_shared<Service>(Service{QStringLiteral("real")});
});

} // namespace

class TestContainer : public QObject {
    Q_OBJECT

    VirtualClock *clock = nullptr;
    // The container owns the clock; the member clock is a plain pointer to it, valid as long as
    // the container of the latest make() call lives. The address is taken before the move, which
    // leaves c empty.
    std::unique_ptr<Container> make(std::vector<Override> overrides = {})
    {
        auto c = std::make_unique<VirtualClock>();
        clock = c.get();
        return std::make_unique<Container>(std::move(overrides), std::move(c));
    }
    // Holders without observers are disposed of from the event loop, so running it once stands for
    // the end of a turn.
    static void endOfTurn() { QCoreApplication::processEvents(); }

private slots:
    // Qt Test calls this before each test, so build counts can be compared with fixed numbers
    // whatever ran earlier.
    void init() { greetingBuilds = profileBuilds = squareBuilds = 0; }

    void plainHolderRebuildsWhenWatchedFieldChanges()
    {
        auto c = make();
        QStringList seen;
        // The subscription has to be kept: once it is destroyed the holder has no observer. The
        // listen also builds, which is why the read below still finds a single build.
        auto sub = c->listen(greetingProvider, [&](const QString &, const QString &next) { seen << next; });
        QCOMPARE(c->read(greetingProvider), QStringLiteral("hello u1"));
        QCOMPARE(greetingBuilds, 1);

        // another field of the same state: not observed by the selection, so no rebuild
        c->notifier(settingsProvider).setColour(QStringLiteral("blue"));
        QCOMPARE(greetingBuilds, 1);
        QVERIFY(seen.isEmpty());

        c->notifier(settingsProvider).setUser(QStringLiteral("u2"));
        // Counted before any read: an observed holder is rebuilt as part of the change, not at the
        // next read.
        QCOMPARE(greetingBuilds, 2);
        QCOMPARE(seen, QStringList{"hello u2"});
        QCOMPARE(c->read(greetingProvider), QStringLiteral("hello u2"));
    }

    void notifierSkipsEqualStates()
    {
        auto c = make();
        int notifications = 0;
        auto sub = c->listen(settingsProvider, [&](const Settings &, const Settings &) { ++notifications; });
        // u1 is the user already there, so the new state equals the old and observers hear
        // nothing.
        c->notifier(settingsProvider).setUser(QStringLiteral("u1"));
        QCOMPARE(notifications, 0);
        c->notifier(settingsProvider).setUser(QStringLiteral("u9"));
        QCOMPARE(notifications, 1);
    }

    void autoDisposeAtEndOfTurnOnly()
    {
        auto c = make();
        {
            auto sub = c->listen(greetingProvider, [](auto &, auto &) {});
        }
        // a screen swap within the same turn: the new observer keeps the holder and its state
        auto again = c->listen(greetingProvider, [](auto &, auto &) {});
        endOfTurn();
        QVERIFY(c->exists(greetingProvider));
        QCOMPARE(greetingBuilds, 1);

        again.reset();
        // Letting go of the last observer doesn't dispose of the holder yet; that waits for the
        // end of the turn.
        QVERIFY(c->exists(greetingProvider));
        endOfTurn();
        QVERIFY(!c->exists(greetingProvider));
        QCOMPARE(c->read(greetingProvider), QStringLiteral("hello u1"));
        QCOMPARE(greetingBuilds, 2);
    }

    void readOnlyAutoDisposeHolderGoesAtEndOfTurnButKeepAliveStays()
    {
        auto c = make();
        c->read(greetingProvider);
        QVERIFY(c->exists(greetingProvider));
        // The settings were never read here. They exist because the build of the greeting watches
        // them.
        QVERIFY(c->exists(settingsProvider));
        endOfTurn();
        QVERIFY(!c->exists(greetingProvider));
        QVERIFY(c->exists(settingsProvider)); // keep-alive, though nothing observes it any more
    }

    void onDisposeAndOnCancel()
    {
        auto c = make();
        QStringList log;
        const Provider<int> tracked("trackedProvider", Lifetime::AutoDispose, [&](Ref &ref) {
            ref.onDispose([&] { log << "dispose"; });
            ref.onCancel([&] { log << "cancel"; });
            return 1;
        });
        auto sub = c->listen(tracked, [](auto &, auto &) {});
        QVERIFY(log.isEmpty());
        sub.reset();
        // onCancel runs as soon as the last observer leaves, onDispose only when the holder goes
        // at the end of the turn.
        QCOMPARE(log, QStringList{"cancel"});
        endOfTurn();
        QCOMPARE(log, (QStringList{"cancel", "dispose"}));
    }

    void dependencyChainIsReleasedTogether()
    {
        auto c = make();
        const Provider<int> base("baseProvider", Lifetime::AutoDispose, [](Ref &) { return 2; });
        // Watching base makes this holder a dependent of it: 2 * 10 = 20, and base lives as long
        // as derived does.
        const Provider<int> derived("derivedProvider", Lifetime::AutoDispose, [&](Ref &ref) { return ref.watch(base) * 10; });
        {
            auto sub = c->listen(derived, [](auto &, auto &) {});
            QCOMPARE(c->read(derived), 20);
            endOfTurn();
            QVERIFY(c->exists(base)); // a dependent keeps it
        }
        // A single turn has to release both: when derived goes, base loses its last dependent and
        // must not wait for another round.
        endOfTurn();
        QVERIFY(!c->exists(derived));
        QVERIFY(!c->exists(base));
    }

    void asyncHolderLoadsThenHoldsDataOrError()
    {
        auto c = make();
        QList<AsyncValue<QString>> states;
        auto sub = c->listen(profileProvider, [&](auto &, const AsyncValue<QString> &next) { states << next; });
        // The build is suspended in its delay and stays there until the clock is moved.
        QVERIFY(c->read(profileProvider).isLoading());
        clock->advance(1s);
        QCOMPARE(c->read(profileProvider).value(), std::optional<QString>(QStringLiteral("profile of u1")));

        // The watched user changes, so the holder builds again. Until that build ends it keeps the
        // old profile and reports that it is refreshing.
        c->notifier(settingsProvider).setUser(QStringLiteral("broken"));
        const auto refreshing = c->read(profileProvider);
        QVERIFY(refreshing.isRefreshing());
        QCOMPARE(refreshing.value(), std::optional<QString>(QStringLiteral("profile of u1")));
        clock->advance(1s);
        const auto failed = c->read(profileProvider);
        QVERIFY(failed.hasError());
        QVERIFY(!failed.isRefreshing());
        QCOMPARE(failed.errorMessage(), QStringLiteral("no profile for broken"));
        // One build for u1 and one for broken; a failure does not start another try.
        QCOMPARE(profileBuilds, 2);
    }

    void asyncNotifierOperationsSetState()
    {
        auto c = make();
        auto sub = c->listen(profileProvider, [](auto &, auto &) {});
        clock->advance(1s);
        c->notifier(profileProvider).rename(QStringLiteral("renamed"));
        QCOMPARE(*c->read(profileProvider).value(), QStringLiteral("renamed"));
    }

    void lateResultIsDroppedAfterRebuild()
    {
        auto c = make();
        auto sub = c->listen(profileProvider, [](auto &, auto &) {});
        clock->advance(500ms);
        c->notifier(settingsProvider).setUser(QStringLiteral("u2")); // rebuild while the first build awaits
        // The first build began at 0 and ends at 1000 ms, which is now; the second began at 500
        // and ends at 1500. Taking the first result would show the profile of u1 under user u2.
        clock->advance(500ms); // the first build finishes now: its result must not land
        QVERIFY(c->read(profileProvider).isLoading() || c->read(profileProvider).isRefreshing());
        QVERIFY(!c->read(profileProvider).hasValue());
        clock->advance(500ms);
        QCOMPARE(*c->read(profileProvider).value(), QStringLiteral("profile of u2"));
    }

    void lateResultIsDroppedAfterDispose()
    {
        auto c = make();
        int notifications = 0;
        {
            auto sub = c->listen(slowNumberProvider, [&](auto &, auto &) { ++notifications; });
        }
        // The holder goes while its build still has 5 s to wait, so the clock keeps a delay whose
        // result nobody wants.
        endOfTurn();
        QVERIFY(!c->exists(slowNumberProvider));
        clock->advance(5s); // resumes the abandoned build; nothing may be written or crash
        QCOMPARE(notifications, 0);
        QVERIFY(!c->exists(slowNumberProvider));
    }

    void invalidateRebuildsObservedAndDropsUnobserved()
    {
        auto c = make();
        auto sub = c->listen(profileProvider, [](auto &, auto &) {});
        clock->advance(1s);
        c->invalidate(profileProvider);
        QVERIFY(c->read(profileProvider).isRefreshing()); // rebuilt at once, keeping the old data meanwhile
        QCOMPARE(profileBuilds, 2);
        clock->advance(1s);
        QVERIFY(!c->read(profileProvider).isRefreshing());

        c->notifier(counterProvider(QStringLiteral("a"))).increment();
        QCOMPARE(c->read(counterProvider(QStringLiteral("a"))), 1);
        // Nobody listens to this counter, so invalidating drops it at once, keep-alive or not, and
        // the count of 1 is lost.
        c->invalidate(counterProvider(QStringLiteral("a")));
        QVERIFY(!c->exists(counterProvider(QStringLiteral("a"))));
        QCOMPARE(c->read(counterProvider(QStringLiteral("a"))), 0); // rebuilt on the next read
    }

    void familiesAreKeyedByValue()
    {
        auto c = make();
        auto s1 = c->listen(squareProvider(3), [](auto &, auto &) {});
        // 1 + 2 equals 3, so this listen shares the holder of the first. Three listens make two
        // builds, one for 3 and one for 4.
        auto s2 = c->listen(squareProvider(1 + 2), [](auto &, auto &) {});
        auto s3 = c->listen(squareProvider(4), [](auto &, auto &) {});
        QCOMPARE(c->read(squareProvider(3)), 9);
        QCOMPARE(c->read(squareProvider(4)), 16);
        QCOMPARE(squareBuilds, 2);

        c->notifier(counterProvider(QStringLiteral("x"))).increment();
        QCOMPARE(c->read(counterProvider(QStringLiteral("x"))), 1);
        // y has a state of its own and is untouched by the increment of x.
        QCOMPARE(c->read(counterProvider(QStringLiteral("y"))), 0);
    }

    void refListenFollowsAnotherHolder()
    {
        auto c = make();
        QStringList log;
        const Provider<int> watcher("watcherProvider", Lifetime::KeepAlive, [&](Ref &ref) {
            // Unlike watch, this calls back with the old and the new state and leaves the value of
            // the watcher at 0.
            ref.listen(settingsProvider, [&](const Settings &prev, const Settings &next) { log << prev.colour + "->" + next.colour; });
            return 0;
        });
        // The listener is attached by the build, so the provider must be read once before a change
        // can be heard.
        c->read(watcher);
        c->notifier(settingsProvider).setColour(QStringLiteral("green"));
        QCOMPARE(log, QStringList{"red->green"});
    }

    void fireImmediatelyDeliversCurrentState()
    {
        auto c = make();
        QString seen;
        // The last argument asks for a call with the current state during listen itself; without
        // it nothing would arrive before a change.
        auto sub = c->listen(greetingProvider, [&](const QString &, const QString &next) { seen = next; }, true);
        QCOMPARE(seen, QStringLiteral("hello u1"));
    }

    void overridesReplaceTheBuild()
    {
        auto fake = std::make_shared<Service>(Service{QStringLiteral("fake")});
        auto c = make({Override::value(serviceProvider, fake)});
        QCOMPARE(c->read(serviceProvider)->kind, QStringLiteral("fake"));
        // Overrides belong to the container they were given to; a second one still builds the real
        // service.
        auto plain = make();
        QCOMPARE(plain->read(serviceProvider)->kind, QStringLiteral("real"));
    }

    void failingSyncBuildIsRethrownToReaders()
    {
        auto c = make();
        const Provider<int> failing("failingProvider", Lifetime::KeepAlive, [](Ref &) -> int {
            throw KinuException(QStringLiteral("bad value"));
        });
        QVERIFY_THROWS_EXCEPTION(KinuException, c->read(failing));
        // A second read must fail as well and not hand out a value that was never built.
        QVERIFY_THROWS_EXCEPTION(KinuException, c->read(failing));
    }

    // A listen whose build fails leaves no observer: the failed holder goes at the end of the turn and the next
    // observer gets a fresh build, which may succeed (a failed workout start, then a good one).
    void failedListenLeavesNoObserver()
    {
        auto c = make();
        bool fail = true;
        int builds = 0;
        const Provider<int> flaky("flakyProvider", Lifetime::AutoDispose, [&](Ref &) -> int {
            ++builds;
            if (fail)
                throw KinuException(QStringLiteral("no workout"));
            return 7;
        });
        int heard = 0;
        QVERIFY_THROWS_EXCEPTION(KinuException, (void)c->listen(flaky, [&](const int &, const int &) { ++heard; }, true));
        // Joins the holder that has already failed and gets its error without another build, with
        // or without the immediate call.
        QVERIFY_THROWS_EXCEPTION(KinuException, (void)c->listen(flaky, [&](const int &, const int &) { ++heard; }));
        endOfTurn();
        QVERIFY(!c->exists(flaky));

        fail = false;
        int seen = 0;
        auto sub = c->listen(flaky, [&](const int &, const int &next) { seen = next; }, true);
        QCOMPARE(seen, 7);
        // One build for the two failed listens together and one for the good listen, which shows
        // that the failure was kept until the turn ended.
        QCOMPARE(builds, 2);
        QCOMPARE(heard, 0);
    }

    void subscriptionOutlivingContainerIsHarmless()
    {
        // Declared outside the block so that it outlives the container, which is destroyed at the
        // closing brace. The reset below must then cope with a container that no longer exists.
        Subscription sub;
        {
            auto c = make();
            sub = c->listen(greetingProvider, [](auto &, auto &) {});
        }
        sub.reset();
    }
};

QTEST_GUILESS_MAIN(TestContainer)
#include "tst_container.moc"
