#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace kinu {

// Brings the item that takes keyboard focus into view: every scrolling view (Flickable, ListView) it sits in is
// moved, inner first, just far enough that the item shows whole, with a small gap to the edge. Focus comes from
// the Tab key and from a screen reader's "SetFocus" action, so a control scrolled out of sight is reached by
// either without a swipe. One per window; it lives as long as the window.
class FocusScroller : public QObject {
    Q_OBJECT
public:
    explicit FocusScroller(QQuickWindow *window);

    // The gap left between a revealed item and the view's edge.
    static constexpr qreal kMargin = 16;
    // A window property that, while true, lets a focus change pass without scrolling (KeyboardContract's new home
    // for focus after a tap).
    static constexpr const char *kQuietProperty = "kinuFocusWithoutScrolling";

private:
    void reveal();

    QPointer<QQuickWindow> m_window;
};

} // namespace kinu
