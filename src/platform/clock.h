#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

#include <chrono>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>

namespace kinu {

using Millis = std::chrono::milliseconds;

// All timing of the module goes through one Clock owned by the container, so tests can run timed behaviour
// on a virtual clock without sleeping.
class Clock {
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    // Monotonic time since the clock was made.
    virtual Millis now() const = 0;
    // Runs fn once after delay; the id cancels it. A delay of zero runs on a later turn, never inside the call.
    virtual TimerId schedule(Millis delay, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;

    struct DelayAwaiter {
        Clock &clock;
        Millis delay;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { clock.schedule(delay, [handle] { handle.resume(); }); }
        void await_resume() const noexcept {}
    };
    // co_await clock.delay(2s) inside a coroutine.
    DelayAwaiter delay(Millis d) { return DelayAwaiter{*this, d}; }

    // Expires when the clock is destroyed. Code that may run after the clock's container has gone (a request
    // answered after the module closed) checks it before touching the clock.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

// Wall time through precise QTimers.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    Millis now() const override;
    TimerId schedule(Millis delay, std::function<void()> fn) override;
    void cancel(TimerId id) override;

private:
    QElapsedTimer m_elapsed;
    QObject m_context;
    QHash<TimerId, QObject *> m_timers;
    TimerId m_nextId = 1;
};

// Time that moves only when a test says so: advance(5s) runs everything due, in order of due time.
class VirtualClock final : public Clock {
public:
    Millis now() const override { return m_now; }
    TimerId schedule(Millis delay, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    void advance(Millis by);
    int pendingCount() const { return int(m_queue.size()); }

private:
    struct Key {
        Millis due;
        TimerId id;
        bool operator<(const Key &o) const { return due != o.due ? due < o.due : id < o.id; }
    };
    std::map<Key, std::function<void()>> m_queue;
    QHash<TimerId, Millis> m_dueById;
    Millis m_now{0};
    TimerId m_nextId = 1;
};

} // namespace kinu
