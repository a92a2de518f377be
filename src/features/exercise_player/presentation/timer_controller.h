#pragma once

#include "container.h"
#include "ticker.h"
#include "timer_model.h"

#include <memory>

namespace kinu {

// The display countdown of one duration, shared by every screen and player that asks for that duration (all
// 5-second previews are one countdown). It starts counting as soon as it is first observed; the players keep it
// in step with their own ticks through start, pause and reset. Released when nothing observes it; a later
// observer gets a fresh countdown from the full duration.
class TimerController : public Notifier<TimerModel> {
public:
    TimerModel build(Ref &ref, const int &seconds);

    // Resumes a paused countdown; in any other state counts again from the full duration.
    void start();
    // Holds the countdown where it is, keeping the part of the running second that is left.
    void pause();
    // Shows the full duration at once and counts down again from it.
    void reset();
    // Shows `secondsLeft` at once and counts down from it (a step taken up part-way).
    void resetTo(int secondsLeft);

private:
    void startTimer(int seconds);
    void restartTimer();

    int m_seconds = 0;
    Clock *m_clock = nullptr;
    Ticker m_ticker;
    std::unique_ptr<TickSubscription> m_subscription;
};

inline const NotifierProviderFamily<TimerController, int> timerControllerProvider("timerControllerProvider", Lifetime::AutoDispose);

} // namespace kinu
