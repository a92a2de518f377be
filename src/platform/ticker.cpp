#include "ticker.h"

#include <algorithm>

namespace kinu {

namespace {
constexpr Millis kSecond{1000};
} // namespace

TickSubscription::TickSubscription(Clock &clock, int seconds, OnTick onTick, OnDone onDone)
    : m_clock(clock), m_seconds(std::max(0, seconds)), m_onTick(std::move(onTick)), m_onDone(std::move(onDone)), m_origin(clock.now())
{
    scheduleNext();
}

TickSubscription::~TickSubscription()
{
    cancel();
}

void TickSubscription::scheduleNext()
{
    const Millis due = m_origin + kSecond * (m_emitted + (m_emitted < m_seconds ? 1 : 0));
    const Millis wait = std::max(Millis(0), due - m_clock.now());
    std::weak_ptr<bool> alive = m_alive;
    m_timer = m_clock.schedule(wait, [this, alive] {
        if (!alive.expired())
            fire();
    });
}

void TickSubscription::fire()
{
    // A value is never given while paused or after the end, whatever the clock delivers late.
    if (m_over || isPaused())
        return;
    m_timer.reset();
    if (m_emitted < m_seconds) {
        ++m_emitted;
        // The callbacks may destroy this subscription (a step that starts the next one): nothing of it is touched
        // after they return unless it lives, and each runs from a copy that outlives it.
        std::weak_ptr<bool> alive = m_alive;
        if (m_onTick) {
            const OnTick onTick = m_onTick;
            onTick(m_seconds - m_emitted);
        }
        if (alive.expired() || m_over || isPaused())
            return;
        if (m_emitted < m_seconds) {
            scheduleNext();
            return;
        }
    }
    m_over = true;
    if (m_onDone) {
        const OnDone onDone = m_onDone;
        onDone();
    }
}

void TickSubscription::pause()
{
    if (m_over || isPaused())
        return;
    m_pausedAt = m_clock.now();
    if (m_timer) {
        m_clock.cancel(*m_timer);
        m_timer.reset();
    }
}

void TickSubscription::resume()
{
    if (m_over || !isPaused())
        return;
    m_origin += m_clock.now() - *m_pausedAt;
    m_pausedAt.reset();
    scheduleNext();
}

void TickSubscription::cancel()
{
    m_over = true;
    if (m_timer) {
        m_clock.cancel(*m_timer);
        m_timer.reset();
    }
}

} // namespace kinu
