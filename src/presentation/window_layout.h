#pragma once

#include <QSizeF>

namespace kinu {

// The window classes every screen is laid out for, decided here and nowhere else from the window's size:
// - compact: a small phone (narrower than 360 or lower than 640): the players give the video the room first,
//   headers and bars shrink, what must be on screen comes before what is nice to have;
// - regular: the phones the design is drawn for, every size as given;
// - expanded: from 600 wide (a tablet held upright): the content stands in a centred column of kColumnWidth, grids
//   add columns, buttons keep their own widths.
// The module runs portrait: a window lower than it is wide is classed by the same rules.
enum class WindowClass { Compact, Regular, Expanded };

struct WindowLayout {
    static constexpr qreal kCompactBelowWidth = 360;
    static constexpr qreal kCompactBelowHeight = 640;
    static constexpr qreal kExpandedFromWidth = 600;
    // The readable column of an expanded window: about the width of two phones' text columns side by side, the
    // measure that phone platforms' readable-width guides and Material's medium window class keep content to.
    static constexpr qreal kColumnWidth = 640;
    // The phone the design's sizes are drawn for: a box given in from the sides ("36 in from both sides") keeps
    // the width it has there on a wider window.
    static constexpr qreal kDesignWidth = 390;

    // An empty size (a window not shown yet, a screen loaded without one) is regular.
    static WindowClass classOf(QSizeF window);
    // The width of the content column in `room` (the page's width) in a window of this class: the whole room but
    // in an expanded window, where it is at most kColumnWidth.
    static qreal columnWidth(WindowClass windowClass, qreal room);
};

} // namespace kinu
