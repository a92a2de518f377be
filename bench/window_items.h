#pragma once

// Finding what the module's window shows, for the benchmarks that drive it.

#include <QQuickItem>
#include <QQuickWindow>

namespace kinu::bench {

// The object of this name held by a visible item (a screen's view model on the top page: the pages below are
// hidden); null when there is none.
inline QObject *named(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        for (QObject *child : item->children())
            if (child->objectName() == name)
                return child;
        pending << item->childItems();
    }
    return nullptr;
}

} // namespace kinu::bench
