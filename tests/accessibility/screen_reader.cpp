/*
 * Reads a window by walking its tree of accessibility interfaces afresh on each call, so a result
 * describes the moment it was taken. everything() collects the tree, find() and names() filter it,
 * waitFor() repeats find(), and act() waits for its target before using the action interface. The
 * object pointers belong to Qt, so use them before the interface changes.
 */
#include "screen_reader.h"

#include <QAccessibleInterface>
#include <QTest>
#include <QWindow>

#include <functional>

namespace kinu::testing {

ScreenReader::ScreenReader(QWindow *window) : m_window(window)
{
    QAccessible::setActive(true);
}

QList<ScreenReader::Heard> ScreenReader::everything() const
{
    QList<Heard> heard;
    // Returning at an invisible object also skips everything under it. The lambda calls itself,
    // which is why it is held in a named std::function.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *object) {
        if (!object || !object->isValid() || object->state().invisible)
            return;
        heard << Heard{object, object->role(), object->text(QAccessible::Name), object->text(QAccessible::Description), object->state()};
        for (int i = 0; i < object->childCount(); ++i)
            walk(object->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(m_window));
    return heard;
}

ScreenReader::Heard ScreenReader::find(const QString &name, QAccessible::Role role) const
{
    for (const Heard &object : everything())
        if (object.name == name && (role == QAccessible::NoRole || object.role == role))
            return object;
    return {};
}

ScreenReader::Heard ScreenReader::waitFor(const QString &name, QAccessible::Role role, int timeoutMs) const
{
    Heard found;
    // Each try walks the whole tree again, and qWaitFor() handles events in between, so objects
    // created meanwhile are found.
    if (!QTest::qWaitFor([&] { return (found = find(name, role)).object != nullptr; }, timeoutMs))
        qWarning("screen reader: waited %d ms for \"%s\" (role %d) and did not hear it", timeoutMs, qPrintable(name), int(role));
    return found;
}

QStringList ScreenReader::names(QAccessible::Role role) const
{
    QStringList found;
    for (const Heard &object : everything())
        if (object.role == role)
            found << object.name;
    return found;
}

bool ScreenReader::act(const QString &name, const QString &action, QAccessible::Role role) const
{
    const Heard target = waitFor(name, role);
    QAccessibleActionInterface *actions = target.object ? target.object->actionInterface() : nullptr;
    // True means the action was offered and requested; whether it had an effect is for the caller
    // to check.
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

bool ScreenReader::press(const QString &name, QAccessible::Role role) const
{
    return act(name, QAccessibleActionInterface::pressAction(), role);
}

QString ScreenReader::transcript() const
{
    QString text;
    // Walks the tree itself because everything() drops the depth. Roles appear as numbers: a
    // button at depth 2 gives four spaces, then 43 "Confirm" (Unavailable) [Press].
    const std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *object, int depth) {
        if (!object || !object->isValid() || object->state().invisible)
            return;
        const QStringList actions = object->actionInterface() ? object->actionInterface()->actionNames() : QStringList();
        text += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("%1 \"%2\"").arg(int(object->role())).arg(object->text(QAccessible::Name));
        if (!object->text(QAccessible::Description).isEmpty())
            text += QStringLiteral(" (%1)").arg(object->text(QAccessible::Description));
        if (object->state().checked)
            text += QStringLiteral(" checked");
        if (!actions.isEmpty())
            text += QStringLiteral(" [%1]").arg(actions.join(QLatin1Char(',')));
        text += QLatin1Char('\n');
        for (int i = 0; i < object->childCount(); ++i)
            walk(object->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(m_window), 0);
    return text;
}

} // namespace kinu::testing
