#include "drop_shadow_box.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGRectangleNode>
#include <QSGTexture>

#include <array>
#include <memory>

namespace kinu {

namespace {

// The shadow's texture (made from the patch's image, kept while the image stays the same) and its nine pieces,
// children that show parts of it.
class ShadowNode final : public QSGNode {
public:
    ~ShadowNode() override
    {
        // The pieces point at the texture, so they go first.
        removeAllPieces();
    }

    void show(QQuickWindow &window, const ShadowPatch &patch, const QSizeF &itemSize)
    {
        removeAllPieces();
        if (!m_texture || m_imageKey != patch.image.cacheKey()) {
            m_texture.reset(window.createTextureFromImage(patch.image));
            m_imageKey = patch.image.cacheKey();
        }
        // Along each axis: the part before the middle line, the middle line stretched, the part from it on.
        struct Span {
            qreal from, to; // in the item
            qreal sourceFrom, sourceTo; // in the image
        };
        // Item units per image pixel, along each axis.
        const qreal unitX = itemSize.width() / patch.size().width();
        const qreal unitY = itemSize.height() / patch.size().height();
        auto spans = [](int imageLength, int middle, int stretch, qreal unit, qreal itemLength) {
            std::array<Span, 3> all{Span{0, middle * unit, 0, qreal(middle)},
                                    Span{middle * unit, (middle + stretch) * unit, qreal(middle), qreal(middle + 1)},
                                    Span{(middle + stretch) * unit, itemLength, qreal(middle), qreal(imageLength)}};
            return all;
        };
        const auto columns = spans(patch.image.width(), patch.middle.x(), patch.stretch.width(), unitX, itemSize.width());
        const auto rows = spans(patch.image.height(), patch.middle.y(), patch.stretch.height(), unitY, itemSize.height());
        // A stretched piece repeats one line of the image along its length, so sampling the nearest pixel shows
        // the same thing as filtering does; it does so exactly across the line too when one image pixel falls on
        // one device pixel. The software renderer then copies pixels instead of filtering a scaled image, the
        // dearest part of drawing a list page.
        const qreal ratio = window.effectiveDevicePixelRatio();
        const bool nearestIsExact = qFuzzyCompare(ratio * unitX, 1.0) && qFuzzyCompare(ratio * unitY, 1.0);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const Span &row = rows[r];
                const Span &column = columns[c];
                if (row.to <= row.from || column.to <= column.from)
                    continue;
                const QRectF rect(QPointF(column.from, row.from), QPointF(column.to, row.to));
                if (r == 1 && c == 1) {
                    // The middle is one pixel stretched both ways: a plain fill.
                    QSGRectangleNode *middle = window.createRectangleNode();
                    middle->setRect(rect);
                    middle->setColor(QColor::fromRgba(qUnpremultiply(patch.image.pixel(patch.middle))));
                    appendChildNode(middle);
                    continue;
                }
                const bool stretched = r == 1 || c == 1;
                QSGImageNode *piece = window.createImageNode();
                piece->setTexture(m_texture.get());
                piece->setFiltering(stretched && nearestIsExact ? QSGTexture::Nearest : QSGTexture::Linear);
                piece->setRect(rect);
                piece->setSourceRect(QRectF(QPointF(column.sourceFrom, row.sourceFrom), QPointF(column.sourceTo, row.sourceTo)));
                appendChildNode(piece);
            }
        }
    }

private:
    void removeAllPieces()
    {
        while (QSGNode *piece = firstChild()) {
            removeChildNode(piece);
            delete piece;
        }
    }

    std::unique_ptr<QSGTexture> m_texture;
    qint64 m_imageKey = 0;
};

} // namespace

DropShadowBox::DropShadowBox(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

ShadowSpec DropShadowBox::spec() const
{
    return m_elevation > 0 ? ShadowSpec::forElevation(m_elevation) : ShadowSpec::fromMap(m_shadow);
}

void DropShadowBox::setShadow(const QVariantMap &shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    shadowParametersChanged();
}

void DropShadowBox::setElevation(qreal elevation)
{
    if (qFuzzyCompare(elevation, m_elevation))
        return;
    m_elevation = elevation;
    shadowParametersChanged();
}

void DropShadowBox::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void DropShadowBox::shadowParametersChanged()
{
    // An item that casts nothing takes no part in rendering at all.
    setFlag(ItemHasContents, casting());
    emit shadowChanged();
    update();
}

void DropShadowBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *DropShadowBox::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(oldNode);
    const ShadowSpec s = spec();
    const qreal e = s.extent();
    const QSizeF box(width() - 2 * e, height() - 2 * e);
    // A blur carries no fine detail, so the device pixel ratio need not be honoured here; rendering at one pixel
    // per unit keeps resizes (an expanding tile) cheap.
    const ShadowPatch patch = s.casts() && box.width() > 0 && box.height() > 0 ? BoxShadowPainter::sharedPatch(box, m_radius, s, 1.0)
                                                                              : ShadowPatch{};
    if (patch.isNull() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new ShadowNode;
    node->show(*window(), patch, size());
    return node;
}

} // namespace kinu
