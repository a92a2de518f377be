#include "content_shown_probe.h"

#include "screen_view_model.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace kinu {

namespace {

// Image, AnimatedImage and BorderImage share QQuickImageBase, whose header is private; its `status` property is
// public, so it is read by name.
bool isLoadingPicture(const QQuickItem &item)
{
    if (!item.inherits("QQuickImageBase"))
        return false;
    const QMetaObject *meta = item.metaObject();
    const QMetaProperty status = meta->property(meta->indexOfProperty("status"));
    return status.isEnumType() && qstrcmp(status.enumerator().valueToKey(status.read(&item).toInt()), "Loading") == 0;
}

} // namespace

ContentShownProbe::ContentShownProbe(QQuickWindow &window, QObject *parent) : QObject(parent), m_window(&window)
{
    // afterAnimating comes on the GUI thread right before the scene is synchronised for the next frame, in every
    // render loop; frameSwapped then says that frame is out.
    connect(&window, &QQuickWindow::afterAnimating, this, [this] {
        if (!m_dataShown && m_window)
            m_dataInFrame = !screensLoadingBelow(*m_window->contentItem());
        if (!m_done && m_window)
            m_settledInFrame = isSettled(*m_window);
    });
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_dataShown && m_dataInFrame) {
            m_dataShown = true;
            emit dataShown();
        }
        if (m_done || !m_settledInFrame)
            return;
        m_done = true;
        emit contentShown();
    });
}

bool ContentShownProbe::isSettled(QQuickWindow &window)
{
    return settledBelow(*window.contentItem(), QRectF(QPointF(0, 0), window.size()));
}

bool ContentShownProbe::screensLoadingBelow(const QQuickItem &item)
{
    for (const QObject *child : item.children()) {
        const auto *screen = qobject_cast<const ScreenViewModel *>(child);
        if (screen && screen->status() == ScreenViewModel::Loading)
            return true;
    }
    for (const QQuickItem *child : item.childItems())
        if (child->isVisible() && screensLoadingBelow(*child))
            return true;
    return false;
}

bool ContentShownProbe::settledBelow(const QQuickItem &item, const QRectF &windowRect)
{
    for (const QObject *child : item.children()) {
        const auto *screen = qobject_cast<const ScreenViewModel *>(child);
        if (screen && screen->status() == ScreenViewModel::Loading)
            return false;
    }
    for (const QQuickItem *child : item.childItems()) {
        // A picture hides itself while it loads (CachedImage), so it is checked before its own visibility.
        if (isLoadingPicture(*child) && child->mapRectToScene(child->boundingRect()).intersects(windowRect))
            return false;
        if (child->isVisible() && !settledBelow(*child, windowRect))
            return false;
    }
    return true;
}

} // namespace kinu
