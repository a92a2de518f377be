// How far a countdown strays from its ideal times.
//  1. On the virtual clock: one hour with 100 pauses of odd lengths; prints how far its end lies from start + 1 h +
//     the time spent paused (the goal is within 1 ms).
//  2. On the real clock: 120 one-second ticks of the module's Ticker and, in the same run, of a chain of
//     single-shot one-second timers; prints each one's lateness against its ideal deadlines (median, worst, and the
//     first and last ten ticks' means, to show whether it grows).
// Run by hand: build/bin/bench_countdown_drift [seconds]   (default 120)

#include "clock.h"
#include "ticker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace kinu;
using namespace std::chrono_literals;

namespace {

void virtualHour()
{
    VirtualClock clock;
    Millis ended{-1};
    TickSubscription ticks(clock, 3600, {}, [&] { ended = clock.now(); });
    Millis paused{0};
    for (int i = 0; i < 100; ++i) {
        clock.advance(Millis(20000 + 137 * i));
        ticks.pause();
        const Millis pause(250 + 61 * i);
        clock.advance(pause);
        paused += pause;
        ticks.resume();
    }
    clock.advance(3600s);
    const Millis ideal = 3600000ms + paused;
    std::printf("virtual clock: one hour, 100 pauses: ended %lld ms from the ideal\n", (long long)(ended - ideal).count());
}

struct Lateness {
    QList<double> ms;
    void print(const char *name) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto mean = [](const QList<double> &part) { return std::accumulate(part.cbegin(), part.cend(), 0.0) / part.size(); };
        std::printf("%-28s ticks %lld  median %.2f ms  worst %.2f ms  first ten %.2f ms  last ten %.2f ms\n", name,
                    (long long)ms.size(), sorted.at(sorted.size() / 2), sorted.last(), mean(ms.mid(0, 10)), mean(ms.mid(ms.size() - 10)));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(20, atoi(argv[1])) : 120;
    virtualHour();

    RealClock clock;
    QElapsedTimer wall;
    wall.start();
    Lateness ticker;
    Lateness chain;

    // The module's ticker: value k due at start + k s.
    const qint64 tickerStart = wall.nsecsElapsed();
    int k = 0;
    TickSubscription ticks(
        clock, seconds, [&](int) { ++k; ticker.ms << (wall.nsecsElapsed() - tickerStart - k * 1'000'000'000LL) / 1e6; }, [] {});

    // A chain: each tick starts the next one-second timer.
    const qint64 chainStart = wall.nsecsElapsed();
    int n = 0;
    std::function<void()> next = [&] {
        ++n;
        chain.ms << (wall.nsecsElapsed() - chainStart - n * 1'000'000'000LL) / 1e6;
        if (n < seconds)
            QTimer::singleShot(1000, Qt::PreciseTimer, next);
        else
            QTimer::singleShot(100, &app, &QCoreApplication::quit);
    };
    QTimer::singleShot(1000, Qt::PreciseTimer, next);

    app.exec();
    ticker.print("Ticker (deadlines):");
    chain.print("chain of 1 s timers:");
    return 0;
}
