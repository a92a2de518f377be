#pragma once

#include <QStringList>

class QQuickItem;

namespace kinu::testing {

// What a user of a small phone, a tablet or large type would trip over on the screen under `root` (a window's
// content item), one line per fault naming the item and its place:
// - a text wider than its box that neither wraps nor elides, or taller than its box without eliding;
// - a text or a control reaching outside the window where no scrolling view can bring it in;
// - two controls a tap could reach whose areas overlap (a control inside another one, a backdrop that fills the
//   window behind a dialog, and content scrolled under a control that stays put are not faults).
// Hidden, transparent and disabled items, and everything below them, are left out.
QStringList layoutFaults(QQuickItem *root);

} // namespace kinu::testing
