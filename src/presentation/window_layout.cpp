/*
 * Sorts a window size into a layout class and caps the content column for the widest class.
 */
#include "window_layout.h"

#include <algorithm>

namespace kinu {

WindowClass WindowLayout::classOf(QSizeF window)
{
    if (window.width() <= 0 || window.height() <= 0)
        return WindowClass::Regular;
    // Tested before expanded, so a 700 by 500 window is compact despite its width.
    if (window.width() < kCompactBelowWidth || window.height() < kCompactBelowHeight)
        return WindowClass::Compact;
    if (window.width() >= kExpandedFromWidth)
        return WindowClass::Expanded;
    return WindowClass::Regular;
}

qreal WindowLayout::columnWidth(WindowClass windowClass, qreal room)
{
    return windowClass == WindowClass::Expanded ? std::min(room, kColumnWidth) : room;
}

} // namespace kinu
