/*
 * Checks the two clocks behind schedule, cancel and now. VirtualClock moves only when advance is
 * called and runs what falls due on the way, so its tests are exact to the millisecond; RealClock
 * needs the event loop, so its tests wait for a timer to fire.
 */
#include "clock.h"

#include <QCoroTask>
#include <QtTest>

using namespace kinu;
using namespace std::chrono_literals;

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void virtualClockRunsDueActionsInOrder()
    {
        VirtualClock clock;
        QStringList log;
        clock.schedule(3s, [&] { log << QStringLiteral("c@%1").arg(clock.now().count()); });
        clock.schedule(1s, [&] {
            log << QStringLiteral("a@%1").arg(clock.now().count());
            // scheduled from inside advance and due within the window: runs in the same advance
            clock.schedule(1s, [&] { log << QStringLiteral("b@%1").arg(clock.now().count()); });
        });
        const auto cancelled = clock.schedule(2500ms, [&] { log << QStringLiteral("cancelled"); });
        clock.cancel(cancelled);
        // One millisecond short of c. a runs at 1000 and schedules b for 1000 + 1000 = 2000, and
        // now() inside an action gives its due time, not the end of the window.
        clock.advance(2999ms);
        QCOMPARE(log, (QStringList{"a@1000", "b@2000"}));
        QCOMPARE(clock.now(), 2999ms);
        clock.advance(1ms);
        QCOMPARE(log.last(), QStringLiteral("c@3000"));
        QCOMPARE(clock.pendingCount(), 0);
    }

    void sameDueTimeRunsInScheduleOrder()
    {
        VirtualClock clock;
        QString order;
        clock.schedule(1s, [&] { order += 'x'; });
        clock.schedule(1s, [&] { order += 'y'; });
        // Scheduled last but due first, so it leads; x and y share a due time and keep the order
        // of their calls.
        clock.schedule(0s, [&] { order += 'w'; });
        clock.advance(1s);
        QCOMPARE(order, QStringLiteral("wxy"));
    }

    void coroutineDelayResumesOnAdvance()
    {
        VirtualClock clock;
        QStringList log;
        // The lambda is kept in a variable because its captures live in the closure, which must
        // outlast the suspended coroutine.
        auto coroutine = [&]() -> QCoro::Task<> {
            log << "start";
            co_await clock.delay(2s);
            log << QStringLiteral("after %1").arg(clock.now().count());
        };
        auto task = coroutine();
        // The task runs up to its first co_await when called, before the clock moves.
        QCOMPARE(log, QStringList{"start"});
        clock.advance(1999ms);
        QCOMPARE(log.size(), 1);
        clock.advance(1ms);
        QCOMPARE(log, (QStringList{"start", "after 2000"}));
    }

    void realClockFiresAndCancels()
    {
        RealClock clock;
        bool fired = false, cancelledFired = false;
        clock.schedule(1ms, [&] { fired = true; });
        const auto id = clock.schedule(1ms, [&] { cancelledFired = true; });
        clock.cancel(id);
        QTRY_VERIFY(fired);
        QVERIFY(!cancelledFired);
        QVERIFY(clock.now() >= 1ms);
    }

    // Two timers due in the same pass of the event loop: the first cancels the second, which must not run.
    void realClockCancelInTheSamePassHolds()
    {
        RealClock clock;
        bool cancelledFired = false, laterFired = false;
        // Filled in after the first action is scheduled. That works because the action captures it
        // by reference and runs only once the event loop turns.
        Clock::TimerId second = 0;
        clock.schedule(0ms, [&] { clock.cancel(second); });
        second = clock.schedule(0ms, [&] { cancelledFired = true; });
        clock.schedule(5ms, [&] { laterFired = true; });
        // The later timer shows that the two due at 0 ms have had their turn, so a false flag
        // below means cancelled and not merely late.
        QTRY_VERIFY(laterFired);
        QVERIFY(!cancelledFired);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
