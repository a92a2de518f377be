/*
 * Turns a timer's state and its seconds into text.
 */
#include "timer_model.h"

#include <cmath>

namespace kinu {

QString textOf(TimerState state)
{
    switch (state) {
    case TimerState::Initial:
        return QStringLiteral("initial");
    case TimerState::Started:
        return QStringLiteral("started");
    case TimerState::Paused:
        return QStringLiteral("paused");
    case TimerState::Finished:
        return QStringLiteral("finished");
    }
    return QString();
}

QString durationString(int seconds)
{
    // fmod drops whole hours: 3725 seconds are 62.08 minutes, which leaves 2, and the text is
    // "2:05".
    const int minutes = int(std::floor(std::fmod(seconds / 60.0, 60.0)));
    // Adding 60 keeps the remainder within 0 to 59 for negative seconds too.
    const int rest = ((seconds % 60) + 60) % 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace kinu
