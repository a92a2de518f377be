#include "drop_shadow_box.h"

#include <QPainter>
#include <QQuickWindow>

namespace kinu {

DropShadowBox::DropShadowBox(QQuickItem *parent) : QQuickPaintedItem(parent)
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
    m_cache = {};
    emit radiusChanged();
    update();
}

void DropShadowBox::shadowParametersChanged()
{
    m_cache = {};
    // An item that casts nothing takes no part in rendering at all.
    setFlag(ItemHasContents, casting());
    emit shadowChanged();
    update();
}

void DropShadowBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        m_cache = {};
}

void DropShadowBox::paint(QPainter *painter)
{
    const ShadowSpec s = spec();
    if (!s.casts())
        return;
    const qreal e = s.extent();
    const QSizeF box(width() - 2 * e, height() - 2 * e);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (m_cache.isNull()) {
        // A blur carries no fine detail, so the device pixel ratio need not be honoured here; rendering at one
        // pixel per unit keeps resizes (an expanding tile) cheap.
        m_cache = BoxShadowPainter::shared(box, m_radius, s, 1.0);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_cache);
}

} // namespace kinu
