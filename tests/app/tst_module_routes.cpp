// The routes of the module as built: every feature's registration, each page a real QML file of its feature's
// module, and the host's start pages leading where they should.

#include "feature_registry.h"
#include "routes.h"

#include <QFile>
#include <QtTest>

using namespace kinu;

class TestModuleRoutes : public QObject {
    Q_OBJECT

private slots:
    void everyPageIsAFileOfTheModule()
    {
        // The table is built by the same function the module uses, so a feature that leaves out
        // its registration shows up in these tests.
        const RouteTable table = moduleRouteTable();
        // An empty table would let the loop below pass without checking a single page.
        QVERIFY(!table.routes().isEmpty());
        for (const RouteDefinition &route : table.routes()) {
            QVERIFY2(route.pageUrl.startsWith(QLatin1String("qrc:/Kinu/")), qPrintable(route.pageUrl));
            // QFile reads resources under ":/", not under the URL scheme, so the first three
            // characters are cut: "qrc:/Kinu/X.qml" becomes ":/Kinu/X.qml".
            QVERIFY2(QFile::exists(route.pageUrl.mid(3)), qPrintable(route.name + QLatin1String(": ") + route.pageUrl));
        }
    }

    void startPages_data()
    {
        QTest::addColumn<QString>("startingPage");
        QTest::addColumn<qint64>("assessmentId"); // -1: not given
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("routeName");
        QTest::newRow("directory") << "directory" << qint64(-1) << "/" << "directory";
        QTest::newRow("assessments") << "assessments" << qint64(-1) << "/assessments" << "assessments";
        QTest::newRow("one assessment") << "assessment" << qint64(12) << "/assessment/12" << "assessment";
        // This id does not fit in 32 bits, so the row fails if the id is narrowed to an int
        // anywhere on its way into the location.
        QTest::newRow("ten-digit assessment id") << "assessment" << qint64(9876543210) << "/assessment/9876543210" << "assessment";
        // The location is still built, with "null" in place of the id, but no route matches it;
        // the empty route name stands for that.
        QTest::newRow("assessment without id") << "assessment" << qint64(-1) << "/assessment/null" << "";
        QTest::newRow("dashboard") << "movement-health-dashboard" << qint64(-1) << "/movement-health-dashboard"
                                   << "movement-health-dashboard";
        QTest::newRow("unknown page") << "elsewhere" << qint64(-1) << "/" << "directory";
    }
    void startPages()
    {
        QFETCH(QString, startingPage);
        QFETCH(qint64, assessmentId);
        QFETCH(QString, location);
        QFETCH(QString, routeName);
        const RouteTable table = moduleRouteTable();
        // The table column cannot hold "no value", so -1 is turned into an empty optional here.
        const auto id = assessmentId < 0 ? std::nullopt : std::optional<qint64>(assessmentId);
        QCOMPARE(getRoute(table, startingPage, id, QStringLiteral("k"), QStringLiteral("u")), location);
        const auto match = table.match(location);
        QCOMPARE(match ? match->route.name : QString(), routeName);
        // Whatever page is asked for, an empty API key leads to the empty-keys location instead.
        QCOMPARE(getRoute(table, startingPage, id, QString(), QStringLiteral("u")), kEmptyKeysLocation);
        QCOMPARE(table.match(kEmptyKeysLocation)->route.name, QStringLiteral("empty-keys"));
    }
};

QTEST_MAIN(TestModuleRoutes)
#include "tst_module_routes.moc"
