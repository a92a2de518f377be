#include "int_seconds.h"

namespace kinu::IntSeconds {

QString toTotalMinutesFormat(qint64 seconds)
{
    // Integer division truncates towards zero, also for negative durations.
    return QString::number(seconds / 60);
}

} // namespace kinu::IntSeconds
