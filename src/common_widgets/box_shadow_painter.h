#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>

namespace kinu {

// One drop shadow as views describe it ({color, offsetX, offsetY, blur, spread}, the theme's shadow maps).
struct ShadowSpec {
    QColor color;
    QPointF offset;
    qreal blur = 0;   // blur radius; the Gaussian's sigma is blur * 0.57735 + 0.5
    qreal spread = 0; // grows the shape before blurring

    // Reads a theme shadow map; missing keys are 0 (colour: transparent).
    static ShadowSpec fromMap(const QVariantMap &map);
    // A material-style shadow for a raised surface at this elevation; nothing at 0.
    static ShadowSpec forElevation(qreal elevation);

    // Whether anything would be seen around an opaque box of the same shape: the theme's "no shadow" (black,
    // no offset, no blur, no spread) sits exactly under the box and is therefore not drawn at all.
    bool casts() const;
    // How far beyond the box the shadow can reach on any side.
    qreal extent() const;
    qreal sigma() const { return blur > 0 ? blur * 0.57735 + 0.5 : 0; }
};

// Draws the shadow of a rounded box. Pure image work, so it renders the same on every scene graph.
class BoxShadowPainter {
public:
    // The shadow of a box of `boxSize` with corner `radius`, as an image covering the box grown by
    // spec.extent() on every side (the box's top-left sits at (extent, extent)); `scale` is pixels per unit.
    static QImage render(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale = 1.0);

private:
    static void blurAlpha(QImage &alpha, qreal sigma);
};

} // namespace kinu
