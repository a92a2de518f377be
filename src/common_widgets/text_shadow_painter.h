#pragma once

#include "box_shadow_painter.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace kinu {

// How a text is laid out, as a Text item lays it out: in a box `width` wide (0: on one line, as wide as it needs),
// with an alignment (Qt::AlignLeft, AlignHCenter, AlignRight) and wrapping at words, anywhere, or not at all.
struct TextLayoutSpec {
    QString text;
    QFont font;
    qreal width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    enum Wrap { NoWrap, WordWrap, WrapAnywhere } wrap = NoWrap;
};

// Draws the soft shadow of a text: its glyphs' coverage, moved by the offset, blurred and coloured. Pure image
// work, like the box shadows, so every scene graph shows it the same.
class TextShadowPainter {
public:
    // The shadow of the text laid out in a box of `boxSize` (the text item's size), as an image covering the box
    // grown by spec.extent() on every side (the box's top-left sits at (extent, extent)); `scale` is pixels per unit.
    static QImage render(const TextLayoutSpec &layout, const QSizeF &boxSize, const ShadowSpec &spec, qreal scale = 1.0);
    // render(), made once per process for equal arguments: a countdown shows each of its few texts many times and
    // a list shows the same heading on every visit. Safe from any thread; keeps up to a few megabytes.
    static QImage shared(const TextLayoutSpec &layout, const QSizeF &boxSize, const ShadowSpec &spec, qreal scale = 1.0);
};

} // namespace kinu
