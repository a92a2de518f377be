#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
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

// A box's shadow as its corners and edges only: the whole shadow is `image` with its column `middle.x()` shown
// `stretch.width() + 1` times side by side and its row `middle.y()` shown `stretch.height() + 1` times, one below
// the other. A view can draw it in nine pieces, so a long box costs no more pixels than a short one.
struct ShadowPatch {
    QImage image;
    QPoint middle;
    QSize stretch;

    bool isNull() const { return image.isNull(); }
    // The size of the whole shadow in pixels.
    QSize size() const { return image.size() + stretch; }
    // The whole shadow's pixels.
    QImage expanded() const;
};

// Draws the shadow of a rounded box. Pure image work, so it renders the same on every scene graph.
class BoxShadowPainter {
public:
    // The shadow render() gives, in the form of a ShadowPatch: only a box as large as the corners need is painted
    // and blurred; far from its corners a box's shadow is the same all along an edge.
    static ShadowPatch patch(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale = 1.0);
    // The shadow of a box of `boxSize` with corner `radius`, as an image covering the box grown by
    // spec.extent() on every side (the box's top-left sits at (extent, extent)); `scale` is pixels per unit.
    // It is patch(...).expanded(): the cost of the blur stays that of the corners however long the box.
    static QImage render(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale = 1.0);
    // The same pixels, painted and blurred over the whole box (the reference the repetition must match).
    static QImage renderWhole(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale = 1.0);
    // patch(), made once per process for equal arguments: the rows of a list share one shadow (a blur is the
    // dearest thing on a list's first frame). Safe from any thread; keeps up to a few megabytes.
    static ShadowPatch sharedPatch(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale = 1.0);

    // The two steps every shadow shares: a shape's coverage (Format_Alpha8) softened by a Gaussian of `sigma`
    // pixels, in place; then coloured, as a premultiplied ARGB image.
    static void blurAlpha(QImage &alpha, qreal sigma);
    static QImage colored(const QImage &alpha, const QColor &color);
};

} // namespace kinu
