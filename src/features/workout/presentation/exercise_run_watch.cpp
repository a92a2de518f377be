/*
 * Derives running() from one countdown at a time and takes or gives back the keep-awake hold in
 * step with it.
 */
#include "exercise_run_watch.h"

#include "keep_awake.h"
#include "timer_controller.h"

namespace kinu {

void ExerciseRunWatch::follow(int seconds)
{
    m_following = true;
    // The subscription for this duration is still in place, so the countdown's present state is
    // read directly; stop() may have cleared running() since.
    if (seconds == m_followedDuration) {
        setRunning(m_container->read(timerControllerProvider(seconds)).timerState == TimerState::Started);
        return;
    }
    m_followedDuration = seconds;
    m_timerSubscription = m_container->listen(
        timerControllerProvider(seconds),
        [this](const TimerModel &, const TimerModel &model) { setRunning(m_following && model.timerState == TimerState::Started); },
        true);
}

void ExerciseRunWatch::stop()
{
    m_following = false;
    setRunning(false);
}

void ExerciseRunWatch::letSleep()
{
    keepAwake(false);
}

void ExerciseRunWatch::setRunning(bool running)
{
    keepAwake(running);
    if (running == m_running)
        return;
    m_running = running;
    m_onChanged();
}

void ExerciseRunWatch::keepAwake(bool awake)
{
    // m_awake pairs each acquire with one release, however often callers repeat themselves.
    if (awake == m_awake || !m_container)
        return;
    m_awake = awake;
    auto keeper = m_container->read(keepAwakeProvider);
    if (awake)
        keeper->acquire();
    else
        keeper->release();
}

} // namespace kinu
