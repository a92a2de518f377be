#pragma once

#include "clock.h"

#include <functional>
#include <memory>
#include <optional>

namespace kinu {

// One running countdown of whole seconds on a Clock: it gives seconds - 1, seconds - 2, ..., 0, one value a
// second, the first a second after it starts, and then ends. Value k is due at start + k seconds + the time spent
// paused, and each wait is measured from now to that deadline, so however long it runs the countdown does not
// drift. Pausing keeps the part of the running second that is left: after resume() the next value comes after it.
// Destroying the subscription cancels it.
class TickSubscription {
public:
    using OnTick = std::function<void(int secondsLeft)>;
    using OnDone = std::function<void()>;

    TickSubscription(Clock &clock, int seconds, OnTick onTick, OnDone onDone);
    ~TickSubscription();
    TickSubscription(const TickSubscription &) = delete;
    TickSubscription &operator=(const TickSubscription &) = delete;

    void pause();
    void resume();
    void cancel();

    bool isPaused() const { return m_pausedAt.has_value(); }
    // Ended after its last value, or cancelled.
    bool isOver() const { return m_over; }

private:
    void scheduleNext();
    void fire();

    Clock &m_clock;
    int m_seconds;
    OnTick m_onTick;
    OnDone m_onDone;
    Millis m_origin;      // the start, moved on by every pause
    int m_emitted = 0;    // values given so far
    std::optional<Millis> m_pausedAt;
    std::optional<Clock::TimerId> m_timer;
    bool m_over = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // guards callbacks that run after destruction
};

// A source of countdowns. Holds no state: every tick() is a subscription of its own.
class Ticker {
public:
    // A count of 0 gives no value and ends on the next turn of the event loop.
    std::unique_ptr<TickSubscription> tick(Clock &clock, int seconds, TickSubscription::OnTick onTick,
                                           TickSubscription::OnDone onDone) const
    {
        return std::make_unique<TickSubscription>(clock, seconds, std::move(onTick), std::move(onDone));
    }
};

} // namespace kinu
