// The countdown source on the virtual clock: its values and their times, pauses that keep the running second's
// rest, a count of zero, cancelling, and no drift over a long run with many pauses.

#include "ticker.h"

#include <QtTest>

using namespace kinu;
using namespace std::chrono_literals;

namespace {

// What a subscription gave, each value with the virtual time it came at ("4@1000"), and "done@T" at its end.
struct Recording {
    VirtualClock clock;
    QStringList events;
    std::unique_ptr<TickSubscription> subscription;

    void start(int seconds)
    {
        subscription = Ticker().tick(
            clock, seconds, [this](int left) { events << QStringLiteral("%1@%2").arg(left).arg(clock.now().count()); },
            [this] { events << QStringLiteral("done@%1").arg(clock.now().count()); });
    }
};

// A virtual clock whose cancel comes too late: every scheduled action still runs, as a real timer already due
// in the pass that cancels it would.
class LateClock final : public Clock {
public:
    Millis now() const override { return inner.now(); }
    TimerId schedule(Millis delay, std::function<void()> fn) override { return inner.schedule(delay, std::move(fn)); }
    void cancel(TimerId) override {}
    VirtualClock inner;
};

} // namespace

class TestTicker : public QObject {
    Q_OBJECT

private slots:
    void countsDownOneValueASecond_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("three") << 3 << QStringList{"2@1000", "1@2000", "0@3000", "done@3000"};
        QTest::newRow("one") << 1 << QStringList{"0@1000", "done@1000"};
        QTest::newRow("zero: no value, ends on the next turn") << 0 << QStringList{"done@0"};
    }
    void countsDownOneValueASecond()
    {
        QFETCH(int, seconds);
        QFETCH(QStringList, events);
        Recording r;
        r.start(seconds);
        QVERIFY(r.events.isEmpty()); // nothing inside the call, not even the end of a zero count
        r.clock.advance(10s);
        QCOMPARE(r.events, events);
        QVERIFY(r.subscription->isOver());
    }

    // Paused 0.4 s after a value, resumed later: the next value comes 0.6 s after the resume.
    void pauseKeepsTheRestOfTheSecond()
    {
        Recording r;
        r.start(5);
        r.clock.advance(2000ms); // 4, 3
        r.clock.advance(400ms);
        r.subscription->pause();
        r.clock.advance(7s);
        QCOMPARE(r.events.size(), 2);
        r.subscription->resume();
        r.clock.advance(599ms);
        QCOMPARE(r.events.size(), 2);
        r.clock.advance(1ms);
        QCOMPARE(r.events.last(), QStringLiteral("2@10000"));
        r.clock.advance(10s);
        QCOMPARE(r.events.last(), QStringLiteral("done@12000"));
    }

    void pauseAndResumeTwiceChangeNothing()
    {
        Recording r;
        r.start(2);
        r.clock.advance(500ms);
        r.subscription->pause();
        r.subscription->pause();
        r.clock.advance(1s);
        r.subscription->resume();
        r.subscription->resume();
        r.clock.advance(10s);
        QCOMPARE(r.events, (QStringList{"1@2000", "0@3000", "done@3000"})); // the second paused at its middle ends 1 s late
    }

    void cancelledGivesNothingMore()
    {
        Recording r;
        r.start(3);
        r.clock.advance(1s);
        r.subscription->cancel();
        r.clock.advance(10s);
        QCOMPARE(r.events, QStringList{"2@1000"});
        r.subscription.reset(); // destroying a cancelled subscription is fine
    }

    // A value's listener may end the subscription it came from; its end's listener may replace it with the next
    // one (a player starting its next step), whose values then come in their turn.
    void listenerMayDestroyTheSubscription()
    {
        VirtualClock clock;
        std::unique_ptr<TickSubscription> subscription;
        int values = 0;
        subscription = Ticker().tick(clock, 3, [&](int) { ++values; subscription.reset(); }, [] {});
        clock.advance(10s);
        QCOMPARE(values, 1);

        QStringList steps;
        const QString label = QStringLiteral("second step");
        subscription = Ticker().tick(clock, 1, [&](int) { steps << "first"; }, [&, label] {
            subscription = Ticker().tick(clock, 1, [&, label](int) { steps << label; }, [&] { steps << "done"; });
        });
        clock.advance(10s);
        QCOMPARE(steps, (QStringList{"first", "second step", "done"}));
    }

    // A clock may deliver a due action after it was cancelled (a timer already due in the same pass): a paused
    // or cancelled subscription gives nothing from such a late delivery.
    void lateDeliveryAfterPauseOrCancelGivesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("paused") << false;
        QTest::newRow("cancelled") << true;
    }
    void lateDeliveryAfterPauseOrCancelGivesNothing()
    {
        QFETCH(bool, cancel);
        LateClock clock;
        QStringList events;
        auto subscription = Ticker().tick(clock, 3, [&](int left) { events << QString::number(left); },
                                          [&] { events << QStringLiteral("done"); });
        clock.inner.advance(1s);
        QCOMPARE(events, QStringList{"2"});
        clock.inner.advance(999ms);
        cancel ? subscription->cancel() : subscription->pause();
        clock.inner.advance(10s); // the uncancelled action of value 1 runs here
        QCOMPARE(events, QStringList{"2"});
    }

    // An hour with a hundred pauses of odd lengths ends exactly an hour plus the paused time after its start.
    void noDriftOverAnHour()
    {
        Recording r;
        r.start(3600);
        Millis paused{0};
        for (int i = 0; i < 100; ++i) {
            r.clock.advance(Millis(20000 + 137 * i));
            r.subscription->pause();
            const Millis pause(250 + 61 * i);
            r.clock.advance(pause);
            paused += pause;
            r.subscription->resume();
        }
        r.clock.advance(3600s);
        QCOMPARE(r.events.size(), 3601);
        QCOMPARE(r.events.last(), QStringLiteral("done@%1").arg((3600000ms + paused).count()));
    }
};

QTEST_GUILESS_MAIN(TestTicker)
#include "tst_ticker.moc"
