#include "styled_pieces.h"

#include <QVariantMap>

namespace kinu {

QString StyledPieces::markup(const QVariantList &pieces, const QColor &highlight)
{
    QString out;
    const QString colour = highlight.name(QColor::HexArgb);
    for (const QVariant &piece : pieces) {
        const QVariantMap map = piece.toMap();
        const QString text = map.value(QStringLiteral("text")).toString().toHtmlEscaped();
        if (map.value(QStringLiteral("styled")).toBool())
            out += QStringLiteral("<font color=\"%1\">%2</font>").arg(colour, text);
        else
            out += text;
    }
    return out;
}

} // namespace kinu
