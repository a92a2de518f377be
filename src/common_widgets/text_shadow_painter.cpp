/*
 * Draws the text once as plain coverage into an 8-bit alpha image, blurs that coverage, and only
 * then turns it into the shadow's colour through BoxShadowPainter. The cached entry point runs the
 * same drawing on a miss, so an argument that changes the pixels must also be part of its key.
 */
#include "text_shadow_painter.h"

#include "process_cache.h"

#include <QPainter>

#include <cmath>

namespace kinu {

QImage TextShadowPainter::render(const TextLayoutSpec &layout, const QSizeF &boxSize, const ShadowSpec &spec, qreal scale)
{
    const qreal extent = spec.extent();
    // Rounded up so a fractional size loses no edge pixels: a 100x20 box with extent 8 at scale 2
    // gives 232x72.
    const QSize pixels(int(std::ceil((boxSize.width() + 2 * extent) * scale)), int(std::ceil((boxSize.height() + 2 * extent) * scale)));
    if (!spec.casts() || pixels.isEmpty() || layout.text.isEmpty())
        return {};

    QImage alpha(pixels, QImage::Format_Alpha8);
    // A new QImage holds uninitialised memory, and stray values would be blurred in as coverage.
    alpha.fill(0);
    {
        // The block ends the painter before the blur changes the pixels it paints on.
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        painter.setFont(layout.font);
        painter.setPen(Qt::black);
        int flags = int(layout.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        if (layout.wrap == TextLayoutSpec::WordWrap)
            flags |= Qt::TextWordWrap;
        else if (layout.wrap == TextLayoutSpec::WrapAnywhere)
            flags |= Qt::TextWrapAnywhere;
        const qreal width = layout.width > 0 ? layout.width : boxSize.width();
        painter.drawText(QRectF(QPointF(extent, extent) + spec.offset, QSizeF(width, boxSize.height())), flags, layout.text);
    }
    // The painter scaled the drawing, but the blur counts in pixels, so sigma is scaled here.
    BoxShadowPainter::blurAlpha(alpha, spec.sigma() * scale);
    return BoxShadowPainter::colored(alpha, spec.color);
}

QImage TextShadowPainter::shared(const TextLayoutSpec &layout, const QSizeF &boxSize, const ShadowSpec &spec, qreal scale)
{
    // Every argument that shapes the pixels.
    const QString key = QStringLiteral("%1|%2|%3 %4x%5 a%6 w%7|%8 %9,%10 b%11 x%12")
                            .arg(layout.text, layout.font.key())
                            .arg(layout.width, 0, 'g', 17)
                            .arg(boxSize.width(), 0, 'g', 17)
                            .arg(boxSize.height(), 0, 'g', 17)
                            .arg(int(layout.alignment))
                            .arg(int(layout.wrap))
                            .arg(spec.color.rgba())
                            .arg(spec.offset.x(), 0, 'g', 17)
                            .arg(spec.offset.y(), 0, 'g', 17)
                            .arg(spec.blur, 0, 'g', 17)
                            .arg(scale, 0, 'g', 17);
    static ProcessCache<QImage> images(4 * 1024);
    return images.get(
        key, [&] { return render(layout, boxSize, spec, scale); }, [](const QImage &made) { return made.sizeInBytes() / 1024; });
}

} // namespace kinu
