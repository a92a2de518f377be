/*
 * Paints box shadows in software. The rounded shape is drawn as alpha coverage, blurred by three
 * box passes in each direction, then coloured. Since a shadow does not change along the straight
 * part of an edge, patch() paints a shortened box and records how often its middle column and row
 * repeat; expanded() restores the full image, and sharedPatch() keeps patches for reuse. Sizes in
 * a ShadowSpec are in units, and scale turns them into pixels.
 */
#include "box_shadow_painter.h"

#include "process_cache.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kinu {

ShadowSpec ShadowSpec::fromMap(const QVariantMap &map)
{
    ShadowSpec spec;
    spec.color = map.value(QStringLiteral("color")).value<QColor>();
    if (!spec.color.isValid())
        spec.color = Qt::transparent;
    spec.offset = QPointF(map.value(QStringLiteral("offsetX")).toReal(), map.value(QStringLiteral("offsetY")).toReal());
    // A negative blur becomes 0, which also makes sigma() 0; a negative spread is kept and shrinks
    // the shape.
    spec.blur = std::max<qreal>(0, map.value(QStringLiteral("blur")).toReal());
    spec.spread = map.value(QStringLiteral("spread")).toReal();
    return spec;
}

ShadowSpec ShadowSpec::forElevation(qreal elevation)
{
    ShadowSpec spec;
    if (elevation <= 0)
        return spec;
    // One shadow standing for the key and ambient light of a surface raised by `elevation`.
    spec.color = QColor(0, 0, 0, 0x3D);
    // Elevation 4 gives an offset of 2 down and a blur of 5.6, so sigma is about 3.73 and extent()
    // is 15.
    spec.offset = QPointF(0, elevation * 0.5);
    spec.blur = elevation * 1.4;
    return spec;
}

bool ShadowSpec::casts() const
{
    if (color.alpha() == 0)
        return false;
    return blur > 0 || spread > 0 || !offset.isNull();
}

qreal ShadowSpec::extent() const
{
    if (!casts())
        return 0;
    // Three sigmas of blur, the larger offset and any growth, plus one spare unit, rounded up. The
    // same margin is used on all four sides, so an offset shadow has room to spare on the side it
    // moves away from.
    return std::ceil(3 * sigma() + std::max(std::abs(offset.x()), std::abs(offset.y())) + std::max<qreal>(0, spread) + 1);
}

namespace {

// Three box blurs in a row approximate a Gaussian of the given sigma (Kovesi's box sizes).
std::array<int, 3> boxRadiiFor(qreal sigma)
{
    const int n = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    // Box widths must be odd so that each window has a centre pixel; the next odd width up is the
    // other choice.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    // The number of passes that take the smaller box. For sigma 2, ideal is about 4.12, the widths
    // are 3 and 5, and m is 1.5, rounded to 2, so the radii are 1, 1 and 2.
    const int useLower = int(std::round(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i)
        radii[i] = ((i < useLower ? lower : upper) - 1) / 2;
    return radii;
}

// One box blur pass along a line of `count` values spaced by `stride`, clamping at the ends to zero.
void boxBlurLine(const uchar *in, uchar *out, int count, int stride, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < count; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const int window = 2 * radius + 1;
    // A running sum makes the cost independent of the radius. It starts with the right half of the
    // first window, as values before the line count as zero.
    int sum = 0;
    for (int i = 0; i <= radius && i < count; ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        // The divisor stays the full window even at the ends, so the edges fade. With radius 1,
        // the values 0, 90, 90 become 30, 60, 60.
        out[i * stride] = uchar((sum + window / 2) / window);
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < count)
            sum += in[add * stride];
        // This reads a value whose output is already written, so in and out must be different
        // buffers.
        if (drop >= 0)
            sum -= in[drop * stride];
    }
}

} // namespace

void BoxShadowPainter::blurAlpha(QImage &alpha, qreal sigma)
{
    if (sigma <= 0)
        return;
    const int w = alpha.width();
    const int h = alpha.height();
    QImage scratch(alpha.size(), QImage::Format_Alpha8);
    // Each round blurs rows into scratch and columns back into alpha, so the result ends up in
    // alpha after every round.
    for (int radius : boxRadiiFor(sigma)) {
        for (int y = 0; y < h; ++y)
            boxBlurLine(alpha.constScanLine(y), scratch.scanLine(y), w, 1, radius);
        const int stride = int(alpha.bytesPerLine());
        for (int x = 0; x < w; ++x)
            boxBlurLine(scratch.constBits() + x, alpha.bits() + x, h, stride, radius);
    }
}

ShadowPatch BoxShadowPainter::patch(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale)
{
    const qreal extent = spec.extent();
    const QSize pixels = (QSizeF(boxSize.width() + 2 * extent, boxSize.height() + 2 * extent) * scale).toSize();
    if (!spec.casts() || pixels.isEmpty())
        return {};
    // How far into the box (in pixels) the corners' rounding, the spread, the offset and the blur's reach show;
    // beyond that every row and column of the shadow is alike. The blur's three boxes reach about 3 sigma.
    const qreal corner = (std::max<qreal>(0, radius) + std::max<qreal>(0, spec.spread) + 3 * spec.sigma()
                          + std::max(std::abs(spec.offset.x()), std::abs(spec.offset.y())) + 2) * scale;
    // Whole pixels, so the corners of the smaller box fall on the same pixel grid as the large one's.
    const int cutX = std::max(0, int(std::floor(boxSize.width() * scale - 2 * corner)));
    // For a 200 x 60 box at scale 1 with radius 8, blur 10, offset (0, 4) and no spread, corner is
    // about 32.8. That cuts 134 columns and no rows, leaving a 66 x 60 box to paint.
    const int cutY = std::max(0, int(std::floor(boxSize.height() * scale - 2 * corner)));
    // The uncut form: with a stretch of zero, the middle column and row are shown just once.
    auto whole = [&] {
        QImage image = renderWhole(boxSize, radius, spec, scale);
        const QPoint middle(image.width() / 2, image.height() / 2);
        return ShadowPatch{std::move(image), middle, QSize(0, 0)};
    };
    if (cutX == 0 && cutY == 0)
        return whole();
    QImage small = renderWhole(QSizeF(boxSize.width() - cutX / scale, boxSize.height() - cutY / scale), radius, spec, scale);
    // Sizes are rounded to whole pixels, so at a fractional scale the small image may not be
    // exactly the cut smaller. Repeating its middle would then miss the full size, and the whole
    // shadow is painted instead.
    if (small.size() != pixels - QSize(cutX, cutY))
        return whole();
    const QPoint middle(small.width() / 2, small.height() / 2);
    return ShadowPatch{std::move(small), middle, QSize(cutX, cutY)};
}

QImage ShadowPatch::expanded() const
{
    if (image.isNull() || stretch.isNull())
        return image;
    // The left (top) part, the middle column (row) repeated, the right (bottom) part.
    const QSize pixels = size();
    // With middle 57 and stretch 134, columns 0 to 56 map to themselves, 57 to 191 all read column
    // 57, and 192 reads column 58.
    auto sourceX = [&](int x) { return x < middle.x() ? x : x < middle.x() + stretch.width() ? middle.x() : x - stretch.width(); };
    QImage shadow(pixels, image.format());
    for (int y = 0; y < pixels.height(); ++y) {
        const int sy = y < middle.y() ? y : y < middle.y() + stretch.height() ? middle.y() : y - stretch.height();
        // Pixels are copied as 32-bit values, which fits the format colored() produces.
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(sy));
        auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            out[x] = in[sourceX(x)];
    }
    return shadow;
}

QImage BoxShadowPainter::render(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale)
{
    return patch(boxSize, radius, spec, scale).expanded();
}

QImage BoxShadowPainter::renderWhole(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale)
{
    const qreal extent = spec.extent();
    const QSize pixels = (QSizeF(boxSize.width() + 2 * extent, boxSize.height() + 2 * extent) * scale).toSize();
    if (!spec.casts() || pixels.isEmpty())
        return {};

    // The coverage of the shape, moved by the offset and grown by the spread...
    QImage alpha(pixels, QImage::Format_Alpha8);
    // A new QImage holds uninitialised pixels, and the blur would spread whatever was in them.
    alpha.fill(0);
    {
        // The block ends the painter before the blur reads and writes the same image.
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        const QRectF shape = QRectF(QPointF(extent, extent) + spec.offset, boxSize)
                                 .adjusted(-spec.spread, -spec.spread, spec.spread, spec.spread);
        // Positive spread also widens the corners: radius 8 with spread 2 gives 10, or 6 if the
        // grown shape is only 12 high. Negative spread leaves the radius alone, apart from the cap
        // at half the shorter side.
        const qreal r = std::clamp<qreal>(radius + std::max<qreal>(0, spec.spread), 0, std::min(shape.width(), shape.height()) / 2);
        QPainterPath path;
        path.addRoundedRect(shape, r, r);
        painter.fillPath(path, Qt::black);
    }
    // ...softened, then coloured.
    blurAlpha(alpha, spec.sigma() * scale);
    return colored(alpha, spec.color);
}

QImage BoxShadowPainter::colored(const QImage &alpha, const QColor &color)
{
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgba();
    const int ca = qAlpha(rgb);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar *a = alpha.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        // Coverage scales the colour's own alpha, with 127 added to round to nearest: coverage 128
        // with alpha 61 gives 31. The format stores premultiplied colour, hence qPremultiply.
        for (int x = 0; x < alpha.width(); ++x)
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), (a[x] * ca + 127) / 255));
    }
    return shadow;
}

// The key must name whatever changes the pixels. A new ShadowSpec field left out of it would let
// different shadows share one entry.
ShadowPatch BoxShadowPainter::sharedPatch(const QSizeF &boxSize, qreal radius, const ShadowSpec &spec, qreal scale)
{
    // Every argument that shapes the pixels, in full precision.
    const QString key = QStringLiteral("%1x%2 r%3 %4 %5,%6 b%7 s%8 x%9")
                            .arg(boxSize.width(), 0, 'g', 17)
                            .arg(boxSize.height(), 0, 'g', 17)
                            .arg(radius, 0, 'g', 17)
                            .arg(spec.color.rgba())
                            .arg(spec.offset.x(), 0, 'g', 17)
                            .arg(spec.offset.y(), 0, 'g', 17)
                            .arg(spec.blur, 0, 'g', 17)
                            .arg(spec.spread, 0, 'g', 17)
                            .arg(scale, 0, 'g', 17);
    // The limit and the cost given for each patch are both in kilobytes of image data; they have
    // to stay in the same unit.
    static ProcessCache<ShadowPatch> patches(4 * 1024);
    return patches.get(
        key, [&] { return patch(boxSize, radius, spec, scale); }, [](const ShadowPatch &made) { return made.image.sizeInBytes() / 1024; });
}

} // namespace kinu
