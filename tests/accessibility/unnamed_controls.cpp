#include "unnamed_controls.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>

namespace kinu::testing {

namespace {

// The object behind an item's Accessible attached properties; it exists once QML sets any of them. Its class
// is private to Qt Quick, so it is recognised by name.
QObject *accessibleAttached(const QQuickItem *item)
{
    for (QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// The role QML gave the item; NoRole when it gave none. The attached object is asked rather than the accessible
// interface, which reports a fallback role for items that declare none.
QAccessible::Role declaredRole(const QQuickItem *item)
{
    const QObject *attached = accessibleAttached(item);
    return attached ? QAccessible::Role(attached->property("role").toInt()) : QAccessible::NoRole;
}

bool actedOn(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::ScrollBar:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

bool isControl(const QQuickItem *item)
{
    // MouseArea declares an `enabled` of its own, which leaves the item's enabled state alone.
    if (item->inherits("QQuickMouseArea"))
        return item->property("enabled").toBool();
    for (const QObject *child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    const QObject *attached = accessibleAttached(item);
    return attached && (actedOn(declaredRole(item)) || attached->property("checkable").toBool());
}

QQuickItem *owningControl(QQuickItem *item)
{
    for (QQuickItem *candidate = item; candidate; candidate = candidate->parentItem())
        if (declaredRole(candidate) != QAccessible::NoRole)
            return candidate;
    return nullptr;
}

// The QML type (without the engine's suffix for types defined in QML), the object name, the nearest named
// ancestor and the place in the window.
QString describe(const QQuickItem *item)
{
    static const QRegularExpression engineSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString text = QString::fromLatin1(item->metaObject()->className()).remove(engineSuffix);
    if (!item->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(item->objectName());
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (!ancestor->objectName().isEmpty()) {
            text += QStringLiteral(" inside \"%1\"").arg(ancestor->objectName());
            break;
        }
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return text + QStringLiteral(" at (%1, %2) %3 x %4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

} // namespace

QStringList unnamedControls(QQuickItem *root)
{
    QStringList problems;
    QSet<const QQuickItem *> reported; // a control is reported once, however many of its items take taps
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // Hidden or disabled, the item and everything below it are out of reach.
        if (!item->isVisible() || !item->isEnabled())
            continue;
        pending << item->childItems();
        if (!isControl(item))
            continue;
        QQuickItem *control = owningControl(item);
        if (!control) {
            problems << describe(item) + QStringLiteral(": belongs to no item with an Accessible.role");
        } else if (accessibleName(control).isEmpty() && !reported.contains(control)) {
            reported.insert(control);
            problems << describe(item) + (control == item ? QString() : QStringLiteral(", in ") + describe(control))
                            + QStringLiteral(": no accessible name");
        }
    }
    return problems;
}

QString accessibleName(QQuickItem *item)
{
    const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

QList<QQuickItem *> accessibleControls(QQuickItem *root)
{
    QList<QQuickItem *> controls;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible() || !item->isEnabled())
            continue;
        pending << item->childItems();
        if (actedOn(declaredRole(item)))
            controls << item;
    }
    return controls;
}

} // namespace kinu::testing
