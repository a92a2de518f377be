/*
 * Joins the pieces into one markup string, escaping each text before any tag is put around it.
 */
#include "styled_pieces.h"

namespace kinu {

QString styledMarkup(const QList<TextPiece> &pieces, const QColor &highlight)
{
    QString out;
    const QString colour = highlight.name(QColor::HexArgb);
    for (const TextPiece &piece : pieces) {
        const QString text = piece.text.toHtmlEscaped();
        // The two-argument arg() fills both places in one pass, so a "%1" within the text stays as
        // written.
        if (piece.styled)
            out += QStringLiteral("<font color=\"%1\">%2</font>").arg(colour, text);
        else
            out += text;
    }
    return out;
}

} // namespace kinu
