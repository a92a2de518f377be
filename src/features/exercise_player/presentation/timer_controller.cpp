/*
 * Drives one countdown from a single tick subscription: each tick replaces the state with the new
 * text, and the end changes only the timer state to Finished. Starting over replaces the
 * subscription, while pause() and restartTimer() keep it, so the count goes on from where it
 * stood.
 */
#include "timer_controller.h"

namespace kinu {

TimerModel TimerController::build(Ref &ref, const int &seconds)
{
    m_seconds = seconds;
    m_clock = &ref.clock();
    ref.onDispose([this] { m_subscription.reset(); });
    // Counting starts with the instance; the first tick replaces the state a second from now.
    startTimer(seconds);
    return TimerModel{durationString(seconds), TimerState::Initial};
}

void TimerController::start()
{
    if (hasState() && state().timerState == TimerState::Paused)
        restartTimer();
    else
        startTimer(m_seconds);
}

void TimerController::startTimer(int seconds)
{
    m_subscription = m_ticker.tick(
        *m_clock, seconds,
        [this](int secondsLeft) { setState(TimerModel{durationString(secondsLeft), TimerState::Started}); },
        [this] { setState(state().copyWith(&TimerModel::timerState, TimerState::Finished)); });
}

void TimerController::pause()
{
    if (m_subscription)
        m_subscription->pause();
    setState(state().copyWith(&TimerModel::timerState, TimerState::Paused));
}

void TimerController::restartTimer()
{
    if (m_subscription)
        m_subscription->resume();
    setState(state().copyWith(&TimerModel::timerState, TimerState::Started));
}

void TimerController::reset()
{
    resetTo(m_seconds);
}

void TimerController::resetTo(int secondsLeft)
{
    // The old ticks go first, then the new text shows without waiting a second for the first tick.
    // With 20 of 30 seconds left, m_seconds stays 30, so a later reset() counts from 30.
    m_subscription.reset();
    setState(TimerModel{durationString(secondsLeft), TimerState::Initial});
    startTimer(secondsLeft);
}

} // namespace kinu
