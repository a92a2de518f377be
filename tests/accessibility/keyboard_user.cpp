/*
 * Sends real key events to a window and logs each with what the focused object then exposes.
 * press() sends a key, settle() lets the event loop run and focused() builds the Heard, while
 * tabTo() and arrival() repeat that reading until a condition holds. Meanwhile Qt calls the static
 * record() for accessibility events, which reaches its instance through a shared pointer.
 * Constructor and destructor set and clear that pointer, so keep one KeyboardUser alive at a time.
 */
#include "keyboard_user.h"

#include <QAccessibleInterface>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace kinu::testing {

namespace {
// Qt's update handler is a plain function pointer without user data, so record() finds its
// instance here.
KeyboardUser *g_listening = nullptr;

QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QString name = QKeySequence(key).toString();
    return modifiers & Qt::ShiftModifier ? QStringLiteral("Shift+") + name : name;
}
} // namespace

KeyboardUser::KeyboardUser(QQuickWindow *window) : m_window(window)
{
    // Qt skips its accessibility updates while accessibility is off, and record() would then hear
    // nothing.
    QAccessible::setActive(true);
    g_listening = this;
    QAccessible::installUpdateHandler(&KeyboardUser::record);
}

KeyboardUser::~KeyboardUser()
{
    QAccessible::installUpdateHandler(nullptr);
    g_listening = nullptr;
}

QString KeyboardUser::roleName(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

QString KeyboardUser::Heard::line() const
{
    // A QPointer, so it also turns null when the item is destroyed after the Heard was taken.
    if (!object)
        return QStringLiteral("(nothing focused)");
    QString text = QStringLiteral("%1 \"%2\"").arg(roleName(role), name);
    if (!description.isEmpty())
        text += QStringLiteral(" (%1)").arg(description);
    // Without this test a plain button would read as "not checked".
    if (state.checkable)
        text += state.checked ? QStringLiteral(" checked") : QStringLiteral(" not checked");
    if (state.disabled)
        text += QStringLiteral(" disabled");
    return text;
}

void KeyboardUser::record(QAccessibleEvent *event)
{
    if (!g_listening)
        return;
    QAccessibleInterface *object = event->accessibleInterface();
    if (!object || !object->isValid())
        return;
    QString told;
    if (event->type() == QAccessible::Focus) {
        told = QStringLiteral("focus: %1 \"%2\"").arg(roleName(object->role()), object->text(QAccessible::Name));
    } else if (event->type() == QAccessible::StateChanged) {
        // changedStates() says which states changed, not their new values, so the value comes from
        // the object.
        const auto *change = static_cast<QAccessibleStateChangeEvent *>(event);
        if (change->changedStates().checked)
            told = QStringLiteral("state: \"%1\" %2").arg(object->text(QAccessible::Name), object->state().checked ? "checked" : "not checked");
    }
    if (!told.isEmpty()) {
        g_listening->m_told << told;
        // These lines come before the line of the key that caused them, because press() appends
        // its own after settling.
        g_listening->m_transcript << QStringLiteral("    told ") + told;
    }
}

KeyboardUser::Heard KeyboardUser::focused() const
{
    QQuickItem *item = m_window->activeFocusItem();
    // Focus on the window's content item counts as nothing focused.
    QAccessibleInterface *object = item && item != m_window->contentItem() ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!object || !object->isValid())
        return {};
    return {item, object->role(), object->text(QAccessible::Name), object->text(QAccessible::Description), object->state()};
}

KeyboardUser::Heard KeyboardUser::settle()
{
    // The window takes the key in, and focus settles where a page, dialog or step puts it.
    QTest::qWait(10);
    return focused();
}

KeyboardUser::Heard KeyboardUser::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window, key, modifiers);
    const Heard heard = settle();
    m_transcript << keyName(key, modifiers) + QStringLiteral(" -> ") + heard.line();
    return heard;
}

KeyboardUser::Heard KeyboardUser::tabTo(const Wanted &wanted, int limit)
{
    Heard now = focused();
    if (wanted(now))
        return now;
    // A match that already has focus costs no key; the limit ends the loop when the Tab chain goes
    // round without one.
    for (int i = 0; i < limit; ++i)
        if (wanted(now = tab()))
            return now;
    return {};
}

KeyboardUser::Heard KeyboardUser::tabTo(const QString &name, QAccessible::Role role, int limit)
{
    return tabTo([&](const Heard &heard) { return heard.is(name, role); }, limit);
}

KeyboardUser::Heard KeyboardUser::arrival(const Wanted &wanted, int timeoutMs)
{
    Heard now;
    // The last reading is kept, so after a timeout the transcript still shows where focus was.
    const bool came = QTest::qWaitFor([&] { return wanted(now = focused()); }, timeoutMs);
    m_transcript << QStringLiteral("(arrives) -> ") + now.line();
    return came ? now : Heard{};
}

KeyboardUser::Heard KeyboardUser::arrival(const QString &name, QAccessible::Role role, int timeoutMs)
{
    return arrival([&](const Heard &heard) { return heard.is(name, role); }, timeoutMs);
}

} // namespace kinu::testing
