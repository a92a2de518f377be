/*
 * Checks that nested holds keep the screen on until the last one is released, first on an
 * in-memory fake and then on the D-Bus implementation. For the latter, initTestCase starts a
 * private bus daemon, and a fake screen saver registers on it under the desktop's service name;
 * tests that need the bus are skipped when no address was obtained. Warnings pass through a global
 * handler into a list that init switches on and cleanup switches off and empties. Cleanup also
 * closes the numbered connections, so a screen saver registered by one test is gone before the
 * next.
 */
#include "screen_saver_keep_awake.h"
#include "support/fake_keep_awake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// The desktop's screen saver as the session bus shows it: it hands out cookies and records the calls.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList inhibitedBy;
    QList<uint> cookies;
    QList<uint> unInhibited;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        inhibitedBy << application + QLatin1String(": ") + reason;
        // Cookies run 40, 41, 42 in call order, so a test can tell which Inhibit call an UnInhibit
        // belongs to.
        cookies << 40 + uint(cookies.size());
        return cookies.last();
    }
    void UnInhibit(uint cookie) { unInhibited << cookie; }
};

// The warnings logged while one test runs, besides going to QtTest as usual.
QStringList *warnings = nullptr;
// Set once in initTestCase; recordWarnings calls it without a check, so the handler must not be
// installed any other way.
QtMessageHandler previousHandler = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (warnings && type == QtWarningMsg)
        warnings->append(message);
    previousHandler(type, context, message);
}

} // namespace

// Keeping the screen on: holds are counted, and the screen saver of the session bus is asked to stay away while
// any hold is taken, or the lack of one is logged once.
class TestKeepAwake : public QObject {
    Q_OBJECT

    QTemporaryDir busDir;
    QProcess busDaemon;
    QString busAddress;
    QStringList logged;
    // Never reset, so a name is not used twice in a run; cleanup therefore also passes over names
    // that earlier tests have already closed.
    int connections = 0;

    // A fresh connection to the private bus (each has its own name, so tests never share one).
    QDBusConnection connectToPrivateBus()
    {
        return QDBusConnection::connectToBus(busAddress, QStringLiteral("kinu-test-%1").arg(++connections));
    }

private slots:
    void initTestCase()
    {
        // Installed before the early return below, so cleanupTestCase has a handler to put back
        // even without a daemon.
        previousHandler = qInstallMessageHandler(recordWarnings);
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // Staying in the foreground keeps the daemon as our direct child, so terminate() reaches
        // it. It prints its address on descriptor 1, the standard output read below, and puts its
        // socket in the temporary directory.
        busDaemon.start(daemon, {"--session", "--nofork", "--print-address=1", "--address=unix:dir=" + busDir.path()});
        // If no line comes within ten seconds the address stays empty, and the tests that need the
        // bus skip themselves.
        if (busDaemon.waitForReadyRead(10000))
            busAddress = QString::fromUtf8(busDaemon.readLine()).trimmed();
    }
    void init() { warnings = &logged; }
    void cleanup()
    {
        warnings = nullptr;
        logged.clear();
        // Closing the connections gives up the names they took on the bus.
        for (int i = 1; i <= connections; ++i)
            QDBusConnection::disconnectFromBus(QStringLiteral("kinu-test-%1").arg(i));
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        if (busDaemon.state() != QProcess::NotRunning) {
            busDaemon.terminate();
            busDaemon.waitForFinished(5000);
        }
    }

    void holdsAreCounted_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("awake");
        QTest::addColumn<QStringList>("screen");
        QTest::newRow("one hold") << QStringList{"acquire"} << true << QStringList{"screen awake"};
        QTest::newRow("one hold let go") << QStringList{"acquire", "release"} << false << QStringList{"screen awake", "screen may sleep"};
        QTest::newRow("two holds, one let go") << QStringList{"acquire", "acquire", "release"} << true << QStringList{"screen awake"};
        QTest::newRow("two holds, both let go") << QStringList{"acquire", "acquire", "release", "release"} << false
                                                << QStringList{"screen awake", "screen may sleep"};
        // The count must not go below zero. Here the first release does nothing, acquire and
        // release switch the screen on and off, the next release again does nothing, and the last
        // acquire switches it on. A count of -1 would let that acquire reach only 0 and leave the
        // screen asleep.
        QTest::newRow("a release without a hold is ignored") << QStringList{"release", "acquire", "release", "release", "acquire"} << true
                                                             << QStringList{"screen awake", "screen may sleep", "screen awake"};
    }
    void holdsAreCounted()
    {
        QFETCH(QStringList, calls);
        QFETCH(bool, awake);
        QFETCH(QStringList, screen);
        FakeKeepAwake keepAwake;
        for (const QString &call : calls)
            call == "acquire" ? keepAwake.acquire() : keepAwake.release();
        QCOMPARE(keepAwake.isAwake(), awake);
        // The fake logs the calls along with their effects, so the calls are taken out to leave
        // only the changes of the screen.
        QStringList reached = keepAwake.events;
        reached.removeAll("acquire");
        reached.removeAll("release");
        QCOMPARE(reached, screen);
    }

    void withoutABusItOnlySaysSoOnce()
    {
        // No socket exists at this path, so the connection is never established; holds must still
        // be counted, as the loop checks.
        ScreenSaverKeepAwake keepAwake(QDBusConnection::connectToBus(QStringLiteral("unix:path=") + busDir.filePath("nothing-here"),
                                                                     QStringLiteral("kinu-test-no-bus")));
        for (int i = 0; i < 3; ++i) {
            keepAwake.acquire();
            QVERIFY(keepAwake.isAwake());
            keepAwake.release();
            QVERIFY(!keepAwake.isAwake());
        }
        QCOMPARE(logged, QStringList{"cannot keep the screen on: no D-Bus session bus"});
        QDBusConnection::disconnectFromBus(QStringLiteral("kinu-test-no-bus"));
    }

    void inhibitsWhileHeld()
    {
        if (busAddress.isEmpty())
            QSKIP("no dbus-daemon to run a private session bus");
        // The screen saver gets a connection of its own, as a separate program would. It answers
        // on this same thread, so calls reach it only while the event loop runs, which the QTRY
        // macros take care of.
        QDBusConnection desktop = connectToPrivateBus();
        FakeScreenSaver screenSaver;
        QVERIFY(desktop.registerObject("/org/freedesktop/ScreenSaver", &screenSaver, QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService("org.freedesktop.ScreenSaver"));
        QCoreApplication::setApplicationName("kinu-test");

        ScreenSaverKeepAwake keepAwake(connectToPrivateBus());
        keepAwake.acquire();
        QTRY_COMPARE(screenSaver.inhibitedBy, QStringList{"kinu-test: " + ScreenSaverKeepAwake::reason()});
        // The count goes from 1 to 2 and back, which must not reach the bus; the size check
        // further down confirms a single Inhibit.
        keepAwake.acquire();
        keepAwake.release();
        QVERIFY(keepAwake.isAwake());
        keepAwake.release();
        QTRY_COMPARE(screenSaver.unInhibited, QList<uint>{screenSaver.cookies.first()});
        QCOMPARE(screenSaver.inhibitedBy.size(), 1);

        // A hold let go before the screen saver answered is undone when the answer comes; one taken again before
        // then keeps the first answer.
        keepAwake.acquire();
        keepAwake.release();
        QTRY_COMPARE(screenSaver.unInhibited.size(), 2);
        QCOMPARE(screenSaver.unInhibited.last(), screenSaver.cookies.last());
        keepAwake.acquire();
        keepAwake.release();
        keepAwake.acquire();
        // Three and not four: the last acquire came while the answer to the third call was still
        // pending, so it takes over cookie 42 and asks for no other.
        QTRY_COMPARE(screenSaver.inhibitedBy.size(), 3);
        keepAwake.release();
        QTRY_COMPARE(screenSaver.unInhibited, (QList<uint>{40, 41, 42}));
        QVERIFY(logged.isEmpty());
    }

    void withoutAScreenSaverItSaysSo()
    {
        if (busAddress.isEmpty())
            QSKIP("no dbus-daemon to run a private session bus");
        ScreenSaverKeepAwake keepAwake(connectToPrivateBus());
        keepAwake.acquire();
        // The failure comes back through the event loop, so the warning is not there yet when
        // acquire() returns.
        QTRY_COMPARE(logged.size(), 1);
        QVERIFY2(logged.first().startsWith("cannot keep the screen on: "), qPrintable(logged.first()));
        keepAwake.release();
        QVERIFY(!keepAwake.isAwake());
    }
};

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "tst_keep_awake.moc"
