#pragma once

#include <QString>
#include <QStringList>

namespace kinu::StringExtension {

// The first character in upper case, the rest in lower case; "" stays "".
QString toCapitalized(const QString &text);

// Runs of spaces become one space and every word is capitalised: "upper  BODY strength" gives
// "Upper Body Strength".
QString toTitleCase(const QString &text);

// Splits at the first "{side}" only: the text before it, "{side}" itself and everything after it (which may hold
// further marks). A text without the mark is returned alone.
QStringList controlledSplit(const QString &text);

} // namespace kinu::StringExtension
