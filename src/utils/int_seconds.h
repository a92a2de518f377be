#pragma once

#include <QString>

namespace kinu::IntSeconds {

// The whole minutes in the given seconds, the remainder dropped: 59 gives "0", 60 "1", 1799 "29".
QString toTotalMinutesFormat(qint64 seconds);

} // namespace kinu::IntSeconds
