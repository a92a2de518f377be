// On every screen of the screenshot tour, the keyboard reaches whatever a screen reader can press: every object
// that offers Press (and is not out of reach behind a dialog) takes focus, and going round the Tab order visits
// each of them exactly once.

#include "in_process_backend.h"
#include "keyboard_user.h"
#include "tour_stop_check.h"

#include <QAccessibleInterface>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

using namespace kinu;
using namespace kinu::testing;

namespace {
const QString kApiKey = QStringLiteral("reach-key");

// The objects a screen reader could press now, with a line naming each.
QList<std::pair<QPointer<QObject>, QString>> pressables(QQuickWindow &window)
{
    QList<std::pair<QPointer<QObject>, QString>> found;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *object) {
        if (!object || !object->isValid() || object->state().invisible)
            return;
        QAccessibleActionInterface *actions = object->actionInterface();
        if (actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()) && !object->state().disabled)
            found.append({object->object(), QStringLiteral("%1 \"%2\"").arg(KeyboardUser::roleName(object->role()), object->text(QAccessible::Name))});
        for (int i = 0; i < object->childCount(); ++i)
            walk(object->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&window));
    return found;
}

QStringList keyboardFaults(QQuickWindow &window)
{
    QStringList faults;
    const auto controls = pressables(window);
    for (const auto &[object, line] : controls) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
        if (!accessible->state().focusable)
            faults << line + QStringLiteral(": offers Press but takes no focus");
    }

    // Once round the Tab order, from wherever focus landed on arrival.
    KeyboardUser user(&window);
    QHash<QObject *, int> visits;
    QObject *first = nullptr;
    const int limit = 2 * int(controls.size()) + 60;
    bool round = false;
    for (int i = 0; i < limit && !round; ++i) {
        QObject *now = user.tab().object;
        if (!now)
            continue;
        if (now == first)
            round = true;
        else {
            first = first ? first : now;
            ++visits[now];
        }
    }
    if (!round)
        faults << QStringLiteral("Tab never came round to where it started:\n") + user.transcript();
    for (const auto &[object, line] : controls)
        if (object && visits.value(object) != 1)
            faults << line + QStringLiteral(": reached %1 times going once round the Tab order").arg(visits.value(object));
    return faults;
}
} // namespace

class TestKeyboardReach : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;

private slots:
    void initTestCase() { QVERIFY(m_backend.start(kApiKey)); }

    void everyPressableControlIsReachedByTabOnce_data() { addTourStopRows(); }
    void everyPressableControlIsReachedByTabOnce()
    {
        QFETCH(QString, stop);
        // Known faults, still open: the directory starts with no focus at all and Tab reaches nothing; on the
        // assessment confirm screen the page behind its dialogs is shut off only for Tab, and its controls still
        // offer Press without saying they are unavailable.
        if (stop == QLatin1String("directory"))
            QEXPECT_FAIL("", "the directory takes no keyboard focus", Abort);
        if (stop.startsWith(QLatin1String("assessment-")) && stop.endsWith(QLatin1String("-dialog")))
            QEXPECT_FAIL("", "the confirm screen's page behind its dialog still offers Press", Abort);
        checkTourStop({QDir(), m_backend.server->url().toString(), kApiKey, {}}, stop, keyboardFaults);
    }
};

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboard_reach.moc"
