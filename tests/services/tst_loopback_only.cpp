// Every test runs with loopback_only preloaded (tests/support/loopback_only.cpp): the first lookup of a host name,
// or connection to an address beyond loopback, stops the process and names the host, so no test asks the
// machine's resolver anything or sends a packet off the machine, and a fixture with a host name in it fails where
// it is used. Here the guard itself: it is there, it stops what it must (in child processes, as this one must go
// on), and lets loopback through.

#include <QProcess>
#include <QTcpServer>
#include <QtTest>

class TestLoopbackOnly : public QObject {
    Q_OBJECT

    // Runs `program` with `arguments` to its end; the child inherits the preload.
    static QProcess *run(const QString &program, const QStringList &arguments, QObject *parent)
    {
        auto *child = new QProcess(parent);
        child->start(program, arguments);
        child->waitForFinished(10000);
        return child;
    }
    // A TCP connection from bash (/dev/tcp) to `address`:`port`.
    static QProcess *connectTo(const QString &address, quint16 port, QObject *parent)
    {
        return run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec 3<>/dev/tcp/%1/%2").arg(address).arg(port)}, parent);
    }
    static void verifyStopped(QProcess *child, const QString &said)
    {
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        const QString stderrText = QString::fromUtf8(child->readAllStandardError());
        QVERIFY2(stderrText.contains(said), qPrintable(stderrText));
    }

private slots:
    void theTestsRunWithTheGuard()
    {
        QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("loopback_only")),
                 "run through CTest: tests/CMakeLists.txt preloads the guard into every test");
    }

    // `getent ahosts NAME` asks the C library's getaddrinfo, as Qt does.
    void aHostNameStopsTheProcessNamingIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a fixture's media host") << QStringLiteral("media.test");
        QTest::newRow("localhost, which would leave loopback to the resolver's files") << QStringLiteral("localhost");
    }
    void aHostNameStopsTheProcessNamingIt()
    {
        QFETCH(QString, name);
        verifyStopped(run(QStringLiteral("getent"), {QStringLiteral("ahosts"), name}, this),
                      QStringLiteral("looked up the host name \"%1\"").arg(name));
    }

    void aNumericAddressIsNoLookup_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4 loopback") << QStringLiteral("127.0.0.1");
        QTest::newRow("IPv6 loopback") << QStringLiteral("::1");
    }
    void aNumericAddressIsNoLookup()
    {
        QFETCH(QString, address);
        QProcess *getent = run(QStringLiteral("getent"), {QStringLiteral("ahosts"), address}, this);
        QCOMPARE(getent->exitStatus(), QProcess::NormalExit);
        QCOMPARE(getent->exitCode(), 0);
        QVERIFY(QString::fromUtf8(getent->readAllStandardOutput()).startsWith(address));
    }

    // An address of the documentation range (never routed): the connection is stopped before it is tried.
    void aConnectionBeyondLoopbackStopsTheProcess()
    {
        verifyStopped(connectTo(QStringLiteral("192.0.2.1"), 80, this), QStringLiteral("sent to the address \"192.0.2.1\""));
    }

    void aConnectionToLoopbackGoesThrough()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QProcess *bash = connectTo(QStringLiteral("127.0.0.1"), server.serverPort(), this);
        QCOMPARE(bash->exitStatus(), QProcess::NormalExit);
        QCOMPARE(bash->exitCode(), 0);
    }
};

QTEST_MAIN(TestLoopbackOnly)
#include "tst_loopback_only.moc"
