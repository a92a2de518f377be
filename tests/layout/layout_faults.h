#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace kinu::testing {

// What a user of a small phone, a tablet or large type would trip over on the screen under `root` (a window's
// content item), one line per fault naming the item and its place:
// - a text wider than its box that neither wraps nor elides, or taller than its box without eliding;
// - a text or a control reaching outside the window where no scrolling view can bring it in;
// - two controls a tap could reach whose areas overlap (a control inside another one, a backdrop that fills the
//   window behind a dialog, and content scrolled under a control that stays put are not faults);
// - a text drawn over a text of another layer (a dialog's button over the page behind it) where nothing opaque
//   lies between them;
// - a word broken inside, across two lines;
// - an informative text (one a screen reader reads as static text) elided: it wraps to the lines it needs, and
//   only a name in a fixed tile (a TileName) may be cut;
// - an exercise or assessment video on a page lower than kMinimumVideoShare of the window's height;
// - in an expanded window, a text or a control wider than the content column.
// Hidden, transparent and disabled items, and everything below them, are left out, but for the texts that are
// drawn over each other: the page behind a dialog is disabled and still shows.
QStringList layoutFaults(QQuickItem *root);

// Every text of the window against the pixels drawn under its glyphs, taken from the window grabbed with its
// texts (and their shadows) made transparent, the glyphs found by drawing them once in a probe colour: a text under
// kMinimumTextContrast : 1 (text_contrast.h) over more than kContrastShortfall of its glyphs is a fault. A
// disabled text (a control that is off, the page behind a dialog) is faded on purpose and left out.
QStringList textContrastFaults(QQuickWindow &window);

// The share of a text's glyphs that may fall short: where a glyph's edge touches a neighbour's.
constexpr qreal kContrastShortfall = 0.05;
// The design phone (390 x 844) shows its exercise and assessment videos 235 to 375 high, 28 to 44 % of the
// window; below a quarter of the window's height a portrait clip (142 high on the smallest phone) no longer shows
// a whole body moving clearly enough to follow.
constexpr qreal kMinimumVideoShare = 0.25;

// ---- shared by the checks
// A text drawn on screen, in the order the scene draws them: the item and the part of its glyphs' box that shows
// (in the window, cut by the boxes that clip).
struct DrawnText {
    QQuickItem *item = nullptr;
    QRectF shown;
};
QList<DrawnText> drawnTexts(QQuickItem *root);
// The item's opacity times its ancestors'.
qreal effectiveOpacity(const QQuickItem *item);
// The item's kind, words, name and place, as a fault names it.
QString describeItem(const QQuickItem *item);

} // namespace kinu::testing
