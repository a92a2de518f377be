// The shared display countdown on the virtual clock: its states and texts, pause and resume, reset, sharing by
// duration, a zero duration, release; and the M:SS format.

#include "timer_controller.h"

#include <QtTest>

using namespace kinu;
using namespace std::chrono_literals;

namespace {

// Joins text and state, such as "0:03 started", so one comparison checks both. The duration is the
// provider's key: pass the one the test listens with, or another countdown is read.
QString shown(Container &c, int seconds)
{
    const TimerModel m = c.read(timerControllerProvider(seconds));
    return m.timeLeft + QLatin1Char(' ') + textOf(m.timerState);
}

// A container whose time moves only when a test advances the clock, which makes checks to the
// millisecond repeatable.
struct ClockedContainer {
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;
    ClockedContainer()
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        // Taken before the move, because the container owns the clock from then on. The pointer is
        // good for as long as the container lives.
        clock = virtualClock.get();
        container = std::make_unique<Container>(std::vector<Override>{}, std::move(virtualClock));
    }
};

} // namespace

class TestTimerController : public QObject {
    Q_OBJECT

private slots:
    // Minutes are counted modulo 60 and hours are dropped: 754 is 12 * 60 + 34, so "12:34", while
    // 3660 is 61 minutes and shows "1:00".
    void durationFormat_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0:00";
        QTest::newRow("5") << 5 << "0:05";
        QTest::newRow("45") << 45 << "0:45";
        QTest::newRow("60") << 60 << "1:00";
        QTest::newRow("754") << 754 << "12:34";
        QTest::newRow("3599") << 3599 << "59:59";
        QTest::newRow("minutes wrap at an hour") << 3600 << "0:00";
        QTest::newRow("3660") << 3660 << "1:00";
    }
    void durationFormat()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(durationString(seconds), text);
    }

    // The last argument of listen delivers the current state at once, so the list opens with "0:05
    // initial" before any time has passed.
    void countsDownFromItsFirstObserver()
    {
        ClockedContainer c;
        QStringList seen;
        auto sub = c.container->listen(
            timerControllerProvider(5), [&](const TimerModel &, const TimerModel &m) { seen << m.timeLeft + ' ' + textOf(m.timerState); }, true);
        QCOMPARE(seen, QStringList{"0:05 initial"});
        c.clock->advance(999ms);
        QCOMPARE(seen.size(), 1);
        // Brings the total to 5.999 s, past the fifth tick. The end is a state of its own after
        // that tick, so 0:00 is seen twice, first started and then finished.
        c.clock->advance(5s);
        QCOMPARE(seen, (QStringList{"0:05 initial", "0:04 started", "0:03 started", "0:02 started", "0:01 started", "0:00 started",
                                    "0:00 finished"}));
    }

    // Paused 0.4 s after 0:03, resumed later: 0:02 comes 0.6 s after the resume.
    void pauseAndResume()
    {
        ClockedContainer c;
        auto sub = c.container->listen(timerControllerProvider(5), [](auto &, auto &) {});
        auto &timer = c.container->notifier(timerControllerProvider(5));
        c.clock->advance(2400ms);
        timer.pause();
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:03 paused"));
        // Longer than the whole countdown, so a tick that survived the pause would change the
        // text.
        c.clock->advance(30s);
        timer.start();
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:03 started"));
        // With the 400 ms from before the pause this makes 999 ms, one short of a full second. The
        // next millisecond has to bring the tick.
        c.clock->advance(599ms);
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:03 started"));
        c.clock->advance(1ms);
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:02 started"));
    }

    // Reset at 0:12 of 30 seconds: 0:30 at once, 0:29 a second later.
    void resetShowsTheFullDurationAndCountsAgain()
    {
        ClockedContainer c;
        auto sub = c.container->listen(timerControllerProvider(30), [](auto &, auto &) {});
        c.clock->advance(18s);
        QCOMPARE(shown(*c.container, 30), QStringLiteral("0:12 started"));
        // Puts the reset between two ticks. No start follows it: the countdown runs on by itself
        // from the full duration.
        c.clock->advance(300ms);
        c.container->notifier(timerControllerProvider(30)).reset();
        QCOMPARE(shown(*c.container, 30), QStringLiteral("0:30 initial"));
        c.clock->advance(1s);
        QCOMPARE(shown(*c.container, 30), QStringLiteral("0:29 started"));
    }

    // Start after the end counts from the full duration again; start on a finished-then-paused countdown resumes
    // nothing and keeps its text.
    void startAfterTheEnd()
    {
        ClockedContainer c;
        auto sub = c.container->listen(timerControllerProvider(2), [](auto &, auto &) {});
        auto &timer = c.container->notifier(timerControllerProvider(2));
        c.clock->advance(3s);
        QCOMPARE(shown(*c.container, 2), QStringLiteral("0:00 finished"));
        // Pausing replaces the finished state, so the start after it takes the resume path with
        // nothing left to count. The state reads started, yet five more seconds bring no tick and
        // no second finish.
        timer.pause();
        timer.start();
        QCOMPARE(shown(*c.container, 2), QStringLiteral("0:00 started"));
        c.clock->advance(5s);
        QCOMPARE(shown(*c.container, 2), QStringLiteral("0:00 started"));
        // No pause comes before this start, so it begins anew from 2 seconds and shows 0:01 one
        // second later.
        timer.start();
        c.clock->advance(1s);
        QCOMPARE(shown(*c.container, 2), QStringLiteral("0:01 started"));
    }

    // Two observers of one duration share one countdown; another duration is another countdown.
    void sharedByDuration()
    {
        ClockedContainer c;
        auto first = c.container->listen(timerControllerProvider(5), [](auto &, auto &) {});
        c.clock->advance(2s);
        auto second = c.container->listen(timerControllerProvider(5), [](auto &, auto &) {});
        // Begins at its own first observer, two seconds after the other countdown, and so still
        // shows its full 7 seconds.
        auto other = c.container->listen(timerControllerProvider(7), [](auto &, auto &) {});
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:03 started"));
        QCOMPARE(shown(*c.container, 7), QStringLiteral("0:07 initial"));
        c.container->notifier(timerControllerProvider(5)).reset();
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:05 initial"));
    }

    // With nothing to count, the state goes from initial straight to finished and is never
    // started. The first observer still sees the initial state.
    void zeroFinishesWithoutATick()
    {
        ClockedContainer c;
        QStringList seen;
        auto sub = c.container->listen(
            timerControllerProvider(0), [&](const TimerModel &, const TimerModel &m) { seen << m.timeLeft + ' ' + textOf(m.timerState); }, true);
        c.clock->advance(0ms);
        // Shows that nothing follows the end, neither a late tick nor a second finish.
        c.clock->advance(5s);
        QCOMPARE(seen, (QStringList{"0:00 initial", "0:00 finished"}));
    }

    // Released with its last observer; the next observer starts from the full duration.
    void releasedWithItsLastObserver()
    {
        ClockedContainer c;
        {
            auto sub = c.container->listen(timerControllerProvider(5), [](auto &, auto &) {});
            c.clock->advance(3s);
        }
        // The release waits for the event loop, so the container may still hold the countdown
        // until this call.
        QCoreApplication::processEvents();
        QVERIFY(!c.container->exists(timerControllerProvider(5)));
        QCOMPARE(c.clock->pendingCount(), 0); // its tick was cancelled
        // The earlier countdown had reached 0:02, so the full 0:05 below proves a new one was
        // made.
        auto sub = c.container->listen(timerControllerProvider(5), [](auto &, auto &) {});
        QCOMPARE(shown(*c.container, 5), QStringLiteral("0:05 initial"));
    }
};

QTEST_GUILESS_MAIN(TestTimerController)
#include "tst_timer_controller.moc"
