#pragma once

#include "box_shadow_painter.h"

#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The drop shadow of a rounded box, painted by our own code (no graphical effects), so software and OpenGL
// scene graphs show the same. It is drawn in nine pieces from the shadow's corners and one middle row and column
// (ShadowPatch), so a long card holds no more pixels than a short one and equal boxes share one blurred image. Place it under the box, grown by `extent` on every side:
//
//     DropShadowBox {
//         anchors.fill: card
//         anchors.margins: -extent
//         radius: card.radius
//         shadow: Theme.cardShadow
//     }
//
// The theme gives black without offset or blur when the host hides drop shadows; such a shadow (or an elevation
// of 0) casts nothing: `casting` is false and the item paints nothing.
class DropShadowBox : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap shadow READ shadow WRITE setShadow NOTIFY shadowChanged)
    // Used instead of `shadow` when it is above 0 (raised buttons).
    Q_PROPERTY(qreal elevation READ elevation WRITE setElevation NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool casting READ casting NOTIFY shadowChanged)
    Q_PROPERTY(qreal extent READ extent NOTIFY shadowChanged)
public:
    explicit DropShadowBox(QQuickItem *parent = nullptr);

    QVariantMap shadow() const { return m_shadow; }
    void setShadow(const QVariantMap &shadow);
    qreal elevation() const { return m_elevation; }
    void setElevation(qreal elevation);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    bool casting() const { return spec().casts(); }
    qreal extent() const { return spec().extent(); }

signals:
    void shadowChanged();
    void radiusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    ShadowSpec spec() const;
    void shadowParametersChanged();

    QVariantMap m_shadow;
    qreal m_elevation = 0;
    qreal m_radius = 0;
};

} // namespace kinu
