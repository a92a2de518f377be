/*
 * Measures the contrast between two colours and, where it is too low, walks the text colour's
 * lightness towards black or white until it suffices.
 */
#include "text_contrast.h"

#include <algorithm>
#include <cmath>

namespace kinu {

namespace {

qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor overWhite(const QColor &colour)
{
    const qreal a = colour.alphaF();
    return QColor::fromRgbF(float(colour.redF() * a + 1 - a), float(colour.greenF() * a + 1 - a), float(colour.blueF() * a + 1 - a));
}

} // namespace

qreal relativeLuminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    // Taking max over min makes the argument order irrelevant; black and white give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableColour(const QColor &colour, const QColor &background)
{
    const QColor under = overWhite(background);
    if (contrastRatio(colour, under) >= kMinimumTextContrast)
        return colour;
    // Black and white stand at least 4.58 : 1 from any colour, so one of the two directions always gets there.
    const bool darken = contrastRatio(Qt::black, under) >= contrastRatio(Qt::white, under);
    // For a grey, getHslF reports hue -1, which fromHslF accepts.
    float hue = 0, saturation = 0, lightness = 0, alpha = 0;
    colour.getHslF(&hue, &saturation, &lightness, &alpha);
    // Lightness in hundredths, the first step that reaches the contrast.
    for (int step = 1; step <= 100; ++step) {
        // Counted from the original lightness, not the last candidate: darkening 0.30 tries 0.29,
        // 0.28 and so on, and the clamp holds it at 0 from there.
        const float shifted = std::clamp(lightness + (darken ? -0.01f : 0.01f) * float(step), 0.0f, 1.0f);
        const QColor candidate = QColor::fromHslF(hue, saturation, shifted, alpha);
        if (contrastRatio(candidate, under) >= kMinimumTextContrast)
            return candidate;
    }
    return darken ? QColor::fromRgbF(0, 0, 0, alpha) : QColor::fromRgbF(1, 1, 1, alpha);
}

} // namespace kinu
