/*
 * Scrolls the views around the newly focused item whenever the window's active focus item changes.
 * The walk goes from the item up through its parents, and each Flickable on the way is moved along
 * both axes by positionShowing().
 */
#include "focus_scroller.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace kinu {

namespace {

// The view's scroll position along one axis that shows [start, end) of its content whole, moved as little as
// possible; kept within the content's extent.
qreal positionShowing(qreal position, qreal viewSize, qreal start, qreal end, qreal origin, qreal contentSize)
{
    // A view of 400 at 0 with an item at 500 to 540 moves to min(484, 156) = 156. An item too long
    // to fit, 500 to 1000, gives min(484, 616) = 484, so its start shows.
    if (start - FocusScroller::kMargin < position)
        position = start - FocusScroller::kMargin;
    else if (end + FocusScroller::kMargin > position + viewSize)
        position = std::min(start - FocusScroller::kMargin, end + FocusScroller::kMargin - viewSize);
    // Content shorter than the view makes last equal origin, which keeps the clamp bounds in
    // order.
    const qreal last = origin + std::max<qreal>(0, contentSize - viewSize);
    return std::clamp(position, origin, last);
}

} // namespace

FocusScroller::FocusScroller(QQuickWindow *window) : QObject(window), m_window(window)
{
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusScroller::reveal);
}

void FocusScroller::reveal()
{
    QQuickItem *shown = m_window ? m_window->activeFocusItem() : nullptr;
    if (!shown || shown == m_window->contentItem() || m_window->property(kQuietProperty).toBool())
        return;
    for (QQuickItem *view = shown->parentItem(); view; view = view->parentItem()) {
        // Matched by class name, as QQuickFlickable is declared in Qt's private headers; ListView
        // derives from it and matches too.
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto *content = view->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF place = shown->mapRectToItem(content, QRectF(0, 0, shown->width(), shown->height()));
        const qreal x = positionShowing(view->property("contentX").toReal(), view->width(), place.left(), place.right(),
                                        view->property("originX").toReal(), view->property("contentWidth").toReal());
        const qreal y = positionShowing(view->property("contentY").toReal(), view->height(), place.top(), place.bottom(),
                                        view->property("originY").toReal(), view->property("contentHeight").toReal());
        view->setProperty("contentX", x);
        view->setProperty("contentY", y);
        shown = view; // an outer view then shows the inner one
    }
}

} // namespace kinu
