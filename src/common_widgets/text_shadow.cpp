/*
 * Holds a text's words, font, layout and shadow settings and paints the matching shadow image.
 * Setters ignore equal values and otherwise go through changed(), which notifies QML and schedules
 * a repaint; paint() rebuilds the ShadowSpec from the map, takes the image from
 * TextShadowPainter::shared and draws it over the whole item.
 */
#include "text_shadow.h"

#include <QPainter>
#include <QQuickWindow>

namespace kinu {

namespace {
// Text.WrapMode's values.
constexpr int kWordWrap = 1;
constexpr int kWrapAnywhere = 3;
constexpr int kWrap = 4;
} // namespace

TextShadow::TextShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void TextShadow::setText(const QString &text)
{
    if (text == m_layout.text)
        return;
    m_layout.text = text;
    changed();
}

void TextShadow::setFont(const QFont &font)
{
    if (font == m_layout.font)
        return;
    m_layout.font = font;
    changed();
}

void TextShadow::setHorizontalAlignment(int alignment)
{
    if (Qt::Alignment(alignment) == m_layout.alignment)
        return;
    m_layout.alignment = Qt::Alignment(alignment);
    changed();
}

void TextShadow::setWrapMode(int mode)
{
    if (mode == m_wrapMode)
        return;
    m_wrapMode = mode;
    // Wrap is treated as WordWrap, and an unlisted mode as NoWrap.
    m_layout.wrap = mode == kWrapAnywhere                  ? TextLayoutSpec::WrapAnywhere
                    : mode == kWordWrap || mode == kWrap ? TextLayoutSpec::WordWrap
                                                         : TextLayoutSpec::NoWrap;
    changed();
}

void TextShadow::setShadow(const QVariantMap &shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    changed();
}

void TextShadow::changed()
{
    emit looksChanged();
    update();
}

void TextShadow::paint(QPainter *painter)
{
    const ShadowSpec spec = ShadowSpec::fromMap(m_shadow);
    const qreal extent = spec.extent();
    // Takes the margin off both sides: width 120 with extent 10 leaves a text box of 100.
    const QSizeF box(width() - 2 * extent, height() - 2 * extent);
    if (!spec.casts() || box.width() <= 0 || box.height() <= 0)
        return;
    // The copy gets the width of the text box, so that lines are laid out to it and not to the
    // wider item.
    TextLayoutSpec layout = m_layout;
    layout.width = box.width();
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QImage image = TextShadowPainter::shared(layout, box, spec, scale);
    if (!image.isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), image);
}

} // namespace kinu
