#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QWindow;
class QAccessibleInterface;

namespace kinu::testing {

// A window as a screen reader finds it: only through Qt's accessibility interface (the objects, their role, name,
// description and state, and their actions), never through items or view models. Objects a screen reader skips
// (invisible ones, with everything under them) are left out.
class ScreenReader {
public:
    explicit ScreenReader(QWindow *window);

    struct Heard {
        QAccessibleInterface *object = nullptr;
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString description;
        QAccessible::State state;
    };
    // Every object shown, depth first.
    QList<Heard> everything() const;
    // The first object shown with this name (and this role, unless NoRole); its object is null when there is none.
    Heard find(const QString &name, QAccessible::Role role = QAccessible::NoRole) const;
    // The same, once it shows within `timeoutMs`; when it does not, the log says what was awaited and its object
    // is null, for the caller to fail on.
    Heard waitFor(const QString &name, QAccessible::Role role = QAccessible::NoRole, int timeoutMs = 10000) const;
    // The names of the objects shown in this role, in order.
    QStringList names(QAccessible::Role role) const;
    // Does `action` on the object shown with this name (waiting for it as waitFor does); false when there is no
    // such object or it does not offer the action.
    bool act(const QString &name, const QString &action, QAccessible::Role role = QAccessible::NoRole) const;
    bool press(const QString &name, QAccessible::Role role = QAccessible::NoRole) const;
    // One line per object shown, indented by depth: for failure messages.
    QString transcript() const;

private:
    QWindow *m_window;
};

} // namespace kinu::testing
