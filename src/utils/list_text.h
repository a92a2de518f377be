#pragma once

#include "record.h"

#include <QStringList>

namespace kinu {

// One piece of a paragraph; the view draws styled pieces in the side's style and the others plainly.
struct TextPiece {
    QString text;
    bool styled = false;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("text", "text", &TextPiece::text), required("styled", "styled", &TextPiece::styled));
        return f;
    }
    KINU_RECORD(TextPiece)
};

// The pieces of an assessment question with the body side put in: each "{side}" part of the text (see
// StringExtension::controlledSplit) becomes " <side>" (styled) and " Side"; without a mark, " <side>" and " Side"
// follow the text only when appendSide is set. Empty parts are left out.
QList<TextPiece> generateListText(const QString &side, bool appendSide, const QString &text);

// The texts one per line, or "None" for an empty list.
QString addBreakLinesToList(const QStringList &texts);

} // namespace kinu
