/*
 * Paints a rounded rectangle, filled with the gradient of the nearest enclosing ShimmerArea or
 * else with the plain colour. A new parent, a scene change and component completion each look the
 * area up again. The two connections made then repaint the block as the gradient moves and let go
 * of the area before it is destroyed.
 */
#include "shimmer_block.h"

#include "shimmer_area.h"

#include <QPainter>
#include <QPainterPath>

namespace kinu {

ShimmerBlock::ShimmerBlock(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void ShimmerBlock::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void ShimmerBlock::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void ShimmerBlock::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        findArea();
}

void ShimmerBlock::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    findArea();
}

void ShimmerBlock::findArea()
{
    // qobject_cast asks the item what it is, so an area being destroyed answers as a plain item.
    ShimmerArea *area = nullptr;
    for (QQuickItem *item = parentItem(); item && !area; item = item->parentItem())
        area = qobject_cast<ShimmerArea *>(item);
    setArea(area);
}

void ShimmerBlock::setArea(ShimmerArea *area)
{
    if (area == m_area)
        return;
    // Left connected, the old area's leaving() would later clear the new area.
    disconnect(m_gradientConnection);
    disconnect(m_leavingConnection);
    m_area = area;
    if (area) {
        m_gradientConnection = connect(area, &ShimmerArea::gradientChanged, this, [this] { update(); });
        m_leavingConnection = connect(area, &ShimmerArea::leaving, this, [this] { setArea(nullptr); });
    }
    emit shimmeringChanged();
    update();
}

void ShimmerBlock::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (m_area) {
        // The area's gradient, moved into this block's coordinates so neighbouring blocks continue one band.
        QLinearGradient g = m_area->gradient();
        // With the gradient starting at x = 50 in the area and this block 30 from its left edge,
        // the block's own gradient starts at 20.
        const QPointF origin = mapToItem(m_area, QPointF(0, 0));
        g.setStart(g.start() - origin);
        g.setFinalStop(g.finalStop() - origin);
        painter->setBrush(g);
    } else {
        painter->setBrush(m_color);
    }
    // The radius is capped at half the shorter side: 20 on a 100 by 16 block becomes 8, giving
    // round ends.
    const qreal r = qMin(m_radius, qMin(width(), height()) / 2);
    painter->drawRoundedRect(QRectF(0, 0, width(), height()), r, r);
}

} // namespace kinu
