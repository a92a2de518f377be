#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace kinu::testing {

// A user with a keyboard and a screen reader: presses keys on the real window (Tab, Shift+Tab, Return, Space,
// Escape) and, after each, reads what the accessibility interface exposes for the focused object (role, name,
// description, states), as a screen reader does. Every key and what was heard goes into the transcript.
class KeyboardUser {
public:
    explicit KeyboardUser(QQuickWindow *window);
    ~KeyboardUser();

    struct Heard {
        QPointer<QObject> object;
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString description;
        QAccessible::State state;
        // One line: role, name, description and the states that matter.
        QString line() const;
        bool is(const QString &wanted, QAccessible::Role wantedRole = QAccessible::NoRole) const
        {
            return object && name == wanted && (wantedRole == QAccessible::NoRole || role == wantedRole);
        }
    };
    using Wanted = std::function<bool(const Heard &)>;

    // What the focused object says now.
    Heard focused() const;
    // Presses the key and returns what is focused once the window has taken it in.
    Heard press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    Heard tab() { return press(Qt::Key_Tab); }
    Heard backTab() { return press(Qt::Key_Tab, Qt::ShiftModifier); }
    // Tabs forward until the focused object is `wanted`, at most `limit` times; its Heard (object null when it
    // never came).
    Heard tabTo(const Wanted &wanted, int limit = 80);
    Heard tabTo(const QString &name, QAccessible::Role role = QAccessible::NoRole, int limit = 80);
    // Waits, without a key, until focus rests on `wanted` (a screen arriving, a session's next step).
    Heard arrival(const Wanted &wanted, int timeoutMs = 10000);
    Heard arrival(const QString &name, QAccessible::Role role = QAccessible::NoRole, int timeoutMs = 10000);

    // What the screen reader was told without a key: focus moves and changed states, one line each.
    QStringList told() const { return m_told; }
    QString transcript() const { return m_transcript.join(QLatin1Char('\n')); }

    static QString roleName(QAccessible::Role role);

private:
    static void record(QAccessibleEvent *event);
    Heard settle();

    QQuickWindow *m_window;
    QStringList m_transcript;
    QStringList m_told;
};

} // namespace kinu::testing
