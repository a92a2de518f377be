#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QQuickItem;
class QQuickWindow;

namespace kinu {

// The window's half of the keyboard contract (the controls' half is `Pressable`): where focus goes when a page,
// a dialog or a session step appears, what Escape presses, and whether focus rings show. One per window; it lives
// as long as the window.
//
// - Arrival: the first visible, enabled heading (an item whose accessible role is Heading) takes focus whenever
//   focus was lost (its item hidden, as a covered page is, or destroyed, as a closed dialog is) or still rests
//   where this object put it for want of a heading. A dialog shuts off the page behind it, so the only enabled
//   headings are the dialog's. Without a heading, the first control in the Tab chain takes focus.
//   Focus lost because the page behind a dialog was disabled returns to that control when the dialog closes.
// - Escape presses the last visible, enabled item that declares `pressedByEscape` (a dialog's close control, a
//   page's Back): behind a dialog nothing is enabled, so only the dialog's own control answers.
// - Rings: shown from the first key until the next tap, as a browser's focus-visible.
class KeyboardContract : public QObject {
    Q_OBJECT
public:
    explicit KeyboardContract(QQuickWindow *window);
    ~KeyboardContract() override;

    // The window's contract; null when the window has none.
    static KeyboardContract *of(const QQuickWindow *window);
    // Whether focus rings show: a key was pressed since the last tap.
    static bool ringsShown();

    // Focus moves to `heading` and a screen reader hears it again even when it already had focus (a session's next
    // step under the same heading).
    void announce(QQuickItem *heading);

    // The heading focus moves to on arrival: the first visible, enabled item with the Heading role; else null.
    QQuickItem *arrivalHeading() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged();
    void settle();
    bool focusLost() const;
    bool needsArrival() const;
    void settleSoon();
    bool pressEscapeTarget();
    void moveFocus(QQuickItem *item);
    void focusQuietly(QQuickItem *item);

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_lastFocus;   // the item that had focus, for telling how it was lost
    QPointer<QQuickItem> m_placed;      // where this object put focus for want of a heading
    QPointer<QQuickItem> m_shutOff;     // focus lost when the page behind a dialog was disabled
    bool m_settlePending = false;
    // Looking again for a heading that comes after its page.
    static constexpr int kLookAgainMs = 100;
    static constexpr int kLookForMs = 15000;
    QTimer m_lookAgain;
    int m_looks = 0;
};

} // namespace kinu
