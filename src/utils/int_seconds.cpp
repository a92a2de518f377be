/*
 * Formats durations given in seconds and parses countdown text back into seconds.
 */
#include "int_seconds.h"

#include <algorithm>

namespace kinu::IntSeconds {

QString toTotalMinutesFormat(qint64 seconds)
{
    // Integer division truncates towards zero, also for negative durations.
    return QString::number(seconds / 60);
}

QString toSpokenFormat(qint64 seconds)
{
    // Clamped first, so that neither the quotient nor the remainder below can be negative.
    seconds = std::max<qint64>(seconds, 0);
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    const auto count = [](qint64 n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // Tested before the remainder, so that 0 reads "0 seconds" and not "0 minutes".
    if (minutes == 0)
        return count(rest, "second", "seconds");
    if (rest == 0)
        return count(minutes, "minute", "minutes");
    return count(minutes, "minute", "minutes") + QLatin1Char(' ') + count(rest, "second", "seconds");
}

qint64 fromClockText(const QString &clock)
{
    const qsizetype colon = clock.indexOf(QLatin1Char(':'));
    // Needs at least one character before the colon and exactly two after it: "1:05" has 4 - 1 = 3
    // and passes, "1:5" and ":05" do not.
    if (colon <= 0 || clock.size() - colon != 3)
        return -1;
    bool minutesRead = false;
    bool secondsRead = false;
    const qint64 minutes = clock.left(colon).toLongLong(&minutesRead);
    const qint64 seconds = clock.mid(colon + 1).toLongLong(&secondsRead);
    if (!minutesRead || !secondsRead || minutes < 0 || seconds < 0 || seconds > 59)
        return -1;
    return minutes * 60 + seconds;
}

} // namespace kinu::IntSeconds
