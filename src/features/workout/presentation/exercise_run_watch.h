#pragma once

#include "container.h"

#include <functional>

namespace kinu {

// Whether the exercise a player screen shows is running, read from the shared display countdown of its duration
// (running = the countdown says started), and the screen kept awake for exactly as long as it runs. The workout
// session and the prescription player screens share it.
class ExerciseRunWatch {
public:
    // `onChanged` hears every change of running().
    explicit ExerciseRunWatch(std::function<void()> onChanged) : m_onChanged(std::move(onChanged)) {}
    ~ExerciseRunWatch() { keepAwake(false); }
    ExerciseRunWatch(const ExerciseRunWatch &) = delete;
    ExerciseRunWatch &operator=(const ExerciseRunWatch &) = delete;

    void attach(Container &container) { m_container = &container; }

    // An exercise of `seconds` shows: follow its countdown.
    void follow(int seconds);
    // No exercise shows (a preview, a title): not running.
    void stop();
    // Leaving the screen: the screen may sleep at once, whatever the countdown does until the screen goes.
    void letSleep();

    bool running() const { return m_running; }

private:
    void setRunning(bool running);
    void keepAwake(bool awake);

    std::function<void()> m_onChanged;
    Container *m_container = nullptr;
    bool m_following = false;
    bool m_running = false;
    bool m_awake = false;
    int m_followedDuration = -1;
    Subscription m_timerSubscription;
};

} // namespace kinu
