#pragma once

#include "list_text.h"

#include <QColor>
#include <QString>

namespace kinu {

// The pieces in order as one paragraph of styled text (Text.StyledText), so that a single Text wraps the whole
// line while the styled pieces keep their own colour: markup characters of the texts escaped, the styled pieces
// in `highlight`.
QString styledMarkup(const QList<TextPiece> &pieces, const QColor &highlight);

} // namespace kinu
