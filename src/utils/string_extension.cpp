/*
 * Capitalises text word by word and splits it at the side mark.
 */
#include "string_extension.h"

#include "side_mark.h"

#include <QRegularExpression>

namespace kinu::StringExtension {

QString toCapitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The first character may be a surrogate pair; it is upper-cased as one character.
    const qsizetype firstLength = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    // The length can change here, as some letters have a longer upper case: "ß" becomes "SS".
    return text.left(firstLength).toUpper() + text.mid(firstLength).toLower();
}

QString toTitleCase(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral(" +"));
    QStringList words = QString(text).replace(spaces, QStringLiteral(" ")).split(QLatin1Char(' '));
    // A leading or trailing space leaves an empty word, which stays empty, so the join puts that
    // one space back.
    for (QString &word : words)
        word = toCapitalized(word);
    return words.join(QLatin1Char(' '));
}

QStringList controlledSplit(const QString &text)
{
    const qsizetype at = text.indexOf(kSideMark);
    if (at < 0)
        return {text};
    // Always three parts here, the outer ones possibly empty; joined, they give the text again.
    return {text.left(at), kSideMark, text.mid(at + kSideMark.size())};
}

} // namespace kinu::StringExtension
