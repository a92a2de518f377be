#pragma once

#include <QString>

namespace kinu::IntSeconds {

// The whole minutes in the given seconds, the remainder dropped: 59 gives "0", 60 "1", 1799 "29".
QString toTotalMinutesFormat(qint64 seconds);

// The duration as a screen reader says it, in minutes and seconds: 35 gives "35 seconds", 61 "1 minute 1 second",
// 120 "2 minutes", 0 "0 seconds". A negative duration reads as 0.
QString toSpokenFormat(qint64 seconds);

// The seconds of a countdown's "M:SS" text ("1:05" gives 65); -1 when the text is not of that form.
qint64 fromClockText(const QString &clock);

} // namespace kinu::IntSeconds
