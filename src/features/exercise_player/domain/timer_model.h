#pragma once

#include "record.h"

#include <QString>

namespace kinu {

// Where a countdown stands.
enum class TimerState { Initial, Started, Paused, Finished };

QString textOf(TimerState state);

// What a countdown shows: the time left, formatted by durationString, and where it stands.
struct TimerModel {
    QString timeLeft;
    TimerState timerState = TimerState::Initial;

    static const auto &fields()
    {
        using R = TimerModel;
        static const auto f = std::make_tuple(required("timeLeft", "time_left", &R::timeLeft),
                                              required("timerState", "timer_state", &R::timerState));
        return f;
    }
    static constexpr const char *recordName = "TimerModel";
    bool operator==(const TimerModel &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
    template<class... A>
    TimerModel copyWith(A &&...changes) const
    {
        return ::kinu::copyWith(*this, std::forward<A>(changes)...);
    }
};

// Whole seconds as minutes and seconds, "M:SS": 5 -> "0:05", 754 -> "12:34". Minutes wrap at an hour
// (3600 -> "0:00"), as the countdowns never run that long.
QString durationString(int seconds);

} // namespace kinu
