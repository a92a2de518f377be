#pragma once

#include <QColor>

namespace kinu {

// WCAG's measure of how a text stands out from what lies under it, and the colours the module draws text in so
// that it does: every text at least kMinimumTextContrast : 1, whatever colours the host gives.

// WCAG's least contrast for text.
constexpr qreal kMinimumTextContrast = 4.5;

// WCAG's relative luminance of an opaque colour (its alpha is not looked at), 0 for black to 1 for white.
qreal relativeLuminance(const QColor &colour);
// WCAG's contrast ratio, from 1 (the same) to 21 (black and white).
qreal contrastRatio(const QColor &a, const QColor &b);
// `colour` as a text on `background` (a translucent background taken over white), or as a fill under a text of
// `background`'s colour: itself where the two stand kMinimumTextContrast : 1 apart, else made darker (on a light
// background) or lighter (on a dark one), keeping its hue and saturation, just until they do. Its alpha is kept.
QColor readableColour(const QColor &colour, const QColor &background = Qt::white);

} // namespace kinu
