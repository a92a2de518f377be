#include "keyboard_contract.h"

#include "focus_scroller.h"
#include "keyboard_focus.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace kinu {

namespace {

bool g_ringsShown = false;

void setRingsShown(bool shown)
{
    if (g_ringsShown == shown)
        return;
    g_ringsShown = shown;
    KeyboardFocus::notifyRingsShown();
}

// Shown and taking input: hidden items, and everything behind a dialog, are out of reach.
bool reachable(const QQuickItem *item)
{
    return item && item->isVisible() && item->isEnabled();
}

// The first item under `root`, in reading (tree) order, for which `wanted` holds, skipping what is out of reach.
template<class Wanted>
QQuickItem *firstReachable(QQuickItem *root, const Wanted &wanted)
{
    if (!reachable(root))
        return nullptr;
    if (wanted(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = firstReachable(child, wanted))
            return found;
    return nullptr;
}

// The last such item in tree order: the one drawn over the others.
template<class Wanted>
QQuickItem *lastReachable(QQuickItem *root, const Wanted &wanted)
{
    if (!reachable(root))
        return nullptr;
    const QList<QQuickItem *> children = root->childItems();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (QQuickItem *found = lastReachable(*child, wanted))
            return found;
    return wanted(root) ? root : nullptr;
}

// The page an item is on: the nearest ancestor that the page stack made for a location (it has a `pageKey`).
const QQuickItem *pageOf(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->property("pageKey").isValid())
            return item;
    return nullptr;
}

} // namespace

KeyboardContract::KeyboardContract(QQuickWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardContract::focusChanged);
    // A heading may come later than its page (once its data is in): while focus is lost or rests where nothing
    // chose it, it is looked for a while longer.
    m_lookAgain.setInterval(kLookAgainMs);
    connect(&m_lookAgain, &QTimer::timeout, this, [this] {
        if (++m_looks * kLookAgainMs > kLookForMs || !needsArrival())
            m_lookAgain.stop();
        else
            settle();
    });
}

KeyboardContract::~KeyboardContract() = default;

KeyboardContract *KeyboardContract::of(const QQuickWindow *window)
{
    return window ? window->findChild<KeyboardContract *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool KeyboardContract::ringsShown()
{
    return g_ringsShown;
}

QQuickItem *KeyboardContract::arrivalHeading() const
{
    if (!m_window)
        return nullptr;
    return firstReachable(m_window->contentItem(), [](const QQuickItem *item) { return item->property("isHeading").toBool(); });
}

void KeyboardContract::settleSoon()
{
    if (m_settlePending)
        return;
    m_settlePending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_settlePending = false;
        settle();
    }, Qt::QueuedConnection);
}

void KeyboardContract::announce(QQuickItem *heading)
{
    if (!reachable(heading) || heading->window() != m_window)
        return;
    if (heading->hasActiveFocus()) {
        // Focus does not move, so Qt tells no one: the screen reader is told as it would be of a move.
        if (QAccessible::isActive()) {
            QAccessibleEvent focused(heading, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
        return;
    }
    moveFocus(heading);
}

void KeyboardContract::moveFocus(QQuickItem *item)
{
    m_placed = nullptr;
    focusQuietly(item);
}

void KeyboardContract::focusQuietly(QQuickItem *item)
{
    // Focus that is given a new home after a tap (the tapped answer's tile closed) is for the keyboard and the
    // screen reader to find; the page a pointer user is looking at stays where it is (FocusScroller leaves it).
    const bool quiet = !ringsShown();
    if (quiet)
        m_window->setProperty(FocusScroller::kQuietProperty, true);
    item->forceActiveFocus(Qt::OtherFocusReason);
    if (quiet)
        m_window->setProperty(FocusScroller::kQuietProperty, false);
}

void KeyboardContract::focusChanged()
{
    if (!m_window)
        return;
    QQuickItem *current = m_window->activeFocusItem();
    if (m_lastFocus)
        disconnect(m_lastFocus, nullptr, this, nullptr);
    if (current && !focusLost()) {
        m_lastFocus = current;
        // Qt leaves focus on an item that is hidden (its page covered) or disabled (behind a dialog), and tells
        // no one when the item goes (its page popped): that is focus lost too.
        connect(current, &QQuickItem::visibleChanged, this, &KeyboardContract::settleSoon);
        connect(current, &QQuickItem::enabledChanged, this, &KeyboardContract::settleSoon);
        connect(current, &QObject::destroyed, this, &KeyboardContract::settleSoon);
        return;
    }
    // Lost: behind a dialog that just shut off its page, the control is remembered for the dialog's close.
    if (m_lastFocus && m_lastFocus->isVisible() && !m_lastFocus->isEnabled())
        m_shutOff = m_lastFocus;
    m_lastFocus = nullptr;
    // Once the change that lost it is complete (a dialog made, a page's children shown).
    settleSoon();
}

bool KeyboardContract::focusLost() const
{
    QQuickItem *current = m_window ? m_window->activeFocusItem() : nullptr;
    // Left on a focus scope that is no stop of the Tab order (a Loader whose item was replaced), focus is on
    // nothing a user can hear.
    return !current || current == m_window->contentItem() || !reachable(current) || !current->activeFocusOnTab();
}

bool KeyboardContract::needsArrival() const
{
    return m_window && (focusLost() || (m_placed && m_window->activeFocusItem() == m_placed));
}

void KeyboardContract::settle()
{
    if (!needsArrival())
        return;
    const bool lost = focusLost();
    if (QQuickItem *current = m_window->activeFocusItem(); current && current->isVisible() && !current->isEnabled())
        m_shutOff = current;
    QQuickItem *heading = arrivalHeading();
    if (!lost && !heading)
        return;
    if (m_shutOff && !m_shutOff->isVisible())
        m_shutOff = nullptr;
    // Back to the control a dialog took focus from, unless the dialog led to another page.
    if (reachable(m_shutOff) && (!heading || pageOf(heading) == pageOf(m_shutOff))) {
        QQuickItem *back = m_shutOff;
        m_shutOff = nullptr;
        moveFocus(back);
        return;
    }
    if (heading) {
        m_lookAgain.stop();
        moveFocus(heading);
        return;
    }
    if (!m_lookAgain.isActive()) {
        m_looks = 0;
        m_lookAgain.start();
    }
    if (!lost)
        return;
    QQuickItem *first = m_window->contentItem()->nextItemInFocusChain(true);
    if (reachable(first) && first != m_window->contentItem()) {
        focusQuietly(first);
        m_placed = first;
    }
}

bool KeyboardContract::pressEscapeTarget()
{
    QQuickItem *target = lastReachable(m_window->contentItem(), [](const QQuickItem *item) {
        return item->property("pressedByEscape").toBool();
    });
    if (!target)
        return false;
    QMetaObject::invokeMethod(target, "press");
    return true;
}

bool KeyboardContract::eventFilter(QObject *watched, QEvent *event)
{
    // A window being destroyed still sends the events of its QWindow part (hiding) once it is no longer a
    // QQuickWindow, so it is told by its address alone (its parent role), never through m_window, whose QPointer
    // would cast it to what it no longer is; none of the events handled here comes then.
    if (watched != parent())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        setRingsShown(true);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && pressEscapeTarget())
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setRingsShown(false);
        break;
    default:
        break;
    }
    return false;
}

} // namespace kinu
