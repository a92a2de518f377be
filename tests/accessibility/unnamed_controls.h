#pragma once

#include <QList>
#include <QStringList>

class QQuickItem;

namespace kinu::testing {

// The controls under `root` (itself included) that a screen reader could not name, one line each saying what the
// item is and where. An item is a control when it is visible and enabled and is a MouseArea, holds an enabled
// TapHandler, or has an Accessible.role that is acted on (a button, slider or checkable kind). Its name is the
// accessible name of the item it belongs to: itself or its nearest ancestor with an Accessible.role; a control
// with no such item has no name at all.
QStringList unnamedControls(QQuickItem *root);

// The visible, enabled items under `root` (itself included) whose Accessible.role is acted on, nearest to `root`
// first.
QList<QQuickItem *> accessibleControls(QQuickItem *root);

// What a screen reader says for the item: the name the accessibility framework reports, as it would to a platform
// bridge.
QString accessibleName(QQuickItem *item);

} // namespace kinu::testing
