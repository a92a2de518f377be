/*
 * Cuts a question into styled and plain pieces around the side mark, and joins lists of texts into
 * lines.
 */
#include "list_text.h"

#include "side_mark.h"
#include "string_extension.h"

namespace kinu {

namespace {

// Both pieces bring their own leading space, so callers add none: "left" gives " left" styled,
// then " Side" plain.
void appendSide(QList<TextPiece> &pieces, const QString &side)
{
    pieces.append(TextPiece{QLatin1Char(' ') + side, true});
    pieces.append(TextPiece{QStringLiteral(" Side"), false});
}

} // namespace

QList<TextPiece> generateListText(const QString &side, bool appendSideToText, const QString &text)
{
    QList<TextPiece> pieces;
    if (!text.contains(kSideMark)) {
        pieces.append(TextPiece{text, false});
        if (appendSideToText)
            appendSide(pieces, side);
        return pieces;
    }
    for (const QString &part : StringExtension::controlledSplit(text)) {
        // A mark at the very start or end of the text leaves an empty part on that side.
        if (part.isEmpty())
            continue;
        // The part after the first mark is replaced as a whole when it holds another mark.
        if (part.contains(kSideMark))
            appendSide(pieces, side);
        else
            pieces.append(TextPiece{part, false});
    }
    return pieces;
}

QString addBreakLinesToList(const QStringList &texts)
{
    return texts.isEmpty() ? QStringLiteral("None") : texts.join(QLatin1Char('\n'));
}

} // namespace kinu
