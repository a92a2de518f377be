// Every test runs with no_name_lookups preloaded (tests/support/no_name_lookups.cpp): the first lookup of a host
// name stops the process and names the host, so no test asks the machine's resolver anything and a fixture with
// a host name in it fails where it is used. Here the guard itself: it is there, it stops a lookup (in a child
// process, as this one must go on), and numeric addresses pass.

#include <QProcess>
#include <QtTest>

class TestNoNameLookups : public QObject {
    Q_OBJECT

    // `getent ahosts NAME`, which asks the C library's getaddrinfo as Qt does; the child inherits the preload.
    static QProcess *lookUp(const QString &name, QObject *parent)
    {
        auto *getent = new QProcess(parent);
        getent->start(QStringLiteral("getent"), {QStringLiteral("ahosts"), name});
        getent->waitForFinished(10000);
        return getent;
    }

private slots:
    void theTestsRunWithTheGuard()
    {
        QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("no_name_lookups")),
                 "run through CTest: tests/CMakeLists.txt preloads the guard into every test");
    }

    void aHostNameStopsTheProcessNamingIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a fixture's media host") << QStringLiteral("media.test");
        QTest::newRow("localhost, which would leave loopback to the resolver's files") << QStringLiteral("localhost");
    }
    void aHostNameStopsTheProcessNamingIt()
    {
        QFETCH(QString, name);
        QProcess *getent = lookUp(name, this);
        QCOMPARE(getent->exitStatus(), QProcess::CrashExit);
        const QString said = QString::fromUtf8(getent->readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("looked up the host name \"%1\"").arg(name)), qPrintable(said));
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
        QProcess *getent = lookUp(address, this);
        QCOMPARE(getent->exitStatus(), QProcess::NormalExit);
        QCOMPARE(getent->exitCode(), 0);
        QVERIFY(QString::fromUtf8(getent->readAllStandardOutput()).startsWith(address));
    }
};

QTEST_MAIN(TestNoNameLookups)
#include "tst_no_name_lookups.moc"
