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

// The objects shown that offer Press, with a line naming each; those out of reach (disabled, as the page behind a
// dialog is: Qt 6.4 does not report that state) apart, each of which must say it is unavailable.
QList<std::pair<QPointer<QObject>, QString>> pressables(QQuickWindow &window, QStringList &faults)
{
    QList<std::pair<QPointer<QObject>, QString>> found;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *object) {
        if (!object || !object->isValid() || object->state().invisible)
            return;
        QAccessibleActionInterface *actions = object->actionInterface();
        if (actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
            const QString line = QStringLiteral("%1 \"%2\"").arg(KeyboardUser::roleName(object->role()), object->text(QAccessible::Name));
            const auto *item = qobject_cast<QQuickItem *>(object->object());
            if (item && item->isEnabled())
                found.append({object->object(), line});
            else if (object->text(QAccessible::Description) != QLatin1String("Unavailable"))
                faults << line + QStringLiteral(": out of reach, yet does not say it is unavailable");
        }
        for (int i = 0; i < object->childCount(); ++i)
            walk(object->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&window));
    return found;
}

// With KINU_FOCUS_PICTURES set to a folder, each stop is also saved there as "<stop>.png" with focus (and its
// ring) two stops past where it arrived: for looking at the rings.
void savePicture(QQuickWindow &window, KeyboardUser &user, const QString &stop)
{
    const QString folder = qEnvironmentVariable("KINU_FOCUS_PICTURES");
    if (folder.isEmpty())
        return;
    user.tab();
    user.tab();
    window.grabWindow().save(QDir(folder).filePath(stop + QStringLiteral(".png")));
}

QStringList keyboardFaults(QQuickWindow &window, const QString &stop)
{
    QStringList faults;
    const auto controls = pressables(window, faults);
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
    // A screen with nothing to press (a loading screen) may have nothing in its Tab order either.
    if (!round && !(controls.isEmpty() && visits.isEmpty()))
        faults << QStringLiteral("Tab never came round to where it started:\n") + user.transcript();
    for (const auto &[object, line] : controls)
        if (object && visits.value(object) != 1)
            faults << line + QStringLiteral(": reached %1 times going once round the Tab order").arg(visits.value(object));
    savePicture(window, user, stop);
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
        checkTourStop({QDir(), m_backend.server->url().toString(), kApiKey, {}}, stop,
                      [&](QQuickWindow &window) { return keyboardFaults(window, stop); });
    }
};

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboard_reach.moc"
