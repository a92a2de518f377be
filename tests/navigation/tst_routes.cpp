#include "route_provider.h"
#include "router.h"
#include "routes.h"

#include <QtTest>

using namespace kinu;

class TestRoutes : public QObject {
    Q_OBJECT
private slots:
    void startRoute_data()
    {
        QTest::addColumn<QString>("startingPage");
        QTest::addColumn<int>("assessmentId"); // -1: not given
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty key wins over page") << "assessments" << -1 << "" << "u" << "/empty-keys";
        QTest::newRow("empty user wins over page") << "assessments" << -1 << "k" << "" << "/empty-keys";
        QTest::newRow("assessments") << "assessments" << -1 << "k" << "u" << "/assessments";
        QTest::newRow("one assessment") << "assessment" << 12 << "k" << "u" << "/assessment/12";
        QTest::newRow("assessment without id") << "assessment" << -1 << "k" << "u" << "/assessment/null";
        QTest::newRow("prescriptions") << "prescriptions" << -1 << "k" << "u" << "/prescriptions";
        QTest::newRow("workout") << "workout" << -1 << "k" << "u" << "/workout";
        QTest::newRow("minis") << "minis" << -1 << "k" << "u" << "/minis";
        QTest::newRow("dashboard") << "movement-health-dashboard" << -1 << "k" << "u" << "/movement-health-dashboard";
        QTest::newRow("case matters") << "Assessments" << -1 << "k" << "u" << "/";
        QTest::newRow("directory") << "directory" << -1 << "k" << "u" << "/";
        QTest::newRow("health score is no start page") << "health-score" << -1 << "k" << "u" << "/";
        QTest::newRow("anything else") << "elsewhere" << -1 << "k" << "u" << "/";
    }
    void startRoute()
    {
        QFETCH(QString, startingPage);
        QFETCH(int, assessmentId);
        QFETCH(QString, apiKey);
        QFETCH(QString, userId);
        QFETCH(QString, expected);
        const std::optional<int> id = assessmentId < 0 ? std::nullopt : std::optional<int>(assessmentId);
        QCOMPARE(getRoute(startingPage, id, apiKey, userId), expected);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("routeName"); // empty: no route
        QTest::addColumn<QVariant>("assessmentId");
        QTest::newRow("root") << "/" << "directory" << QVariant();
        QTest::newRow("preview") << "/assessment/12" << "assessment" << QVariant(12);
        QTest::newRow("preview without id") << "/assessment/null" << "" << QVariant();
        QTest::newRow("preview with text id") << "/assessment/12a" << "" << QVariant();
        QTest::newRow("empty keys") << "/empty-keys" << "empty-keys" << QVariant();
        QTest::newRow("health score") << "/health-score" << "health-score" << QVariant();
        QTest::newRow("unknown") << "/nowhere" << "" << QVariant();
        QTest::newRow("trailing slash is another path") << "/assessments/" << "" << QVariant();
    }
    void matching()
    {
        QFETCH(QString, location);
        QFETCH(QString, routeName);
        QFETCH(QVariant, assessmentId);
        const auto match = matchRoute(location);
        QCOMPARE(match ? match->route.name : QString(), routeName);
        if (assessmentId.isValid())
            QCOMPARE(match->params.value("assessmentId"), assessmentId);
    }

    void routeTableHasTheFourteenRoutesInOrder()
    {
        QStringList paths;
        for (const auto &route : routeTable())
            paths << route.path;
        QCOMPARE(paths, (QStringList{"/", "/assessments", "/assessment/:assessmentId", "/assessment-confirm-screen", "/prescriptions",
                                     "/prescription", "/workout", "/plexo-session-loading", "/plexo-session-overview",
                                     "/workout-session-screen", "/minis", "/empty-keys", "/movement-health-dashboard", "/health-score"}));
        QCOMPARE(assessmentPath(5), QStringLiteral("/assessment/5"));
    }

    void unmatchedLocationShowsTheNotFoundPage()
    {
        Router router(QStringLiteral("/assessment/null"));
        QCOMPARE(router.pages().first().pageUrl, kNotFoundPageUrl);
        QVERIFY(router.pages().first().routeName.isEmpty());
    }

    void stackOperations()
    {
        Router router(QStringLiteral("/"));
        QSignalSpy changes(&router, &Router::stackChanged);
        QVERIFY(!router.canPop());
        QVERIFY(!router.pop());
        QCOMPARE(changes.count(), 0);

        router.push(QStringLiteral("/assessments"));
        router.push(QStringLiteral("/assessment-confirm-screen"), std::any(QStringLiteral("handed along")));
        QCOMPARE(std::any_cast<QString>(router.pages().last().extra), QStringLiteral("handed along"));
        router.replace(QStringLiteral("/assessment/7"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/assessment/7"));
        QCOMPARE(router.depth(), 3);
        QVERIFY(!router.pages().last().extra.has_value());
        QCOMPARE(router.pages().last().params.value("assessmentId").toInt(), 7);
        QVERIFY(router.pop());
        QCOMPARE(router.currentLocation(), QStringLiteral("/assessments"));
        QCOMPARE(changes.count(), 4);

        // keys tell pages with equal locations apart
        router.push(QStringLiteral("/assessments"));
        QVERIFY(router.pages()[1].key != router.pages()[2].key);
    }

    void popUntil_data()
    {
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expectedTop");
        QTest::addColumn<int>("expectedDepth");
        QTest::newRow("on the start page pops nothing") << QStringList{"/"} << "/" << "/" << 1;
        QTest::newRow("two pages down") << QStringList{"/", "/assessments", "/assessment/5", "/assessment-confirm-screen"}
                                        << "/assessments" << "/assessments" << 2;
        QTest::newRow("to the bottom") << QStringList{"/", "/minis", "/plexo-session-loading"} << "/" << "/" << 1;
        QTest::newRow("never current: stops at the bottom") << QStringList{"/", "/minis"} << "/workout" << "/" << 1;
        QTest::newRow("already on top") << QStringList{"/", "/minis"} << "/minis" << "/minis" << 2;
    }
    void popUntil()
    {
        QFETCH(QStringList, stack);
        QFETCH(QString, target);
        QFETCH(QString, expectedTop);
        QFETCH(int, expectedDepth);
        Router router(stack.first());
        for (const QString &location : stack.mid(1))
            router.push(location);
        routerPopUntil(router, target);
        QCOMPARE(router.currentLocation(), expectedTop);
        QCOMPARE(router.depth(), expectedDepth);
    }

    void routerIsMadeAnewOnlyWhenItsKeysChange()
    {
        Container container({}, std::make_unique<VirtualClock>());
        auto first = container.read(routeProvider);
        QCOMPARE(first->currentLocation(), QStringLiteral("/empty-keys"));
        auto &keys = container.notifier(moduleKeysManagerProvider);
        keys.updateModuleKeys(QStringLiteral("http://x"), QStringLiteral("k"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, QStringLiteral("minis"), std::nullopt, QStringLiteral("u"), QList<QJsonObject>{});
        auto second = container.read(routeProvider);
        QVERIFY(second != first);
        QCOMPARE(second->currentLocation(), QStringLiteral("/minis"));
        second->push(QStringLiteral("/workout"));

        // colours and the base URL do not decide the start route: the router and its history stay
        keys.updateModuleKeys(QStringLiteral("http://y"), QStringLiteral("k"), std::nullopt, QJsonObject{{"kinu_navy", "#000000"}},
                              std::nullopt, true, QStringLiteral("#112233"), std::nullopt, std::nullopt, QStringLiteral("u"),
                              QList<QJsonObject>{});
        QCOMPARE(container.read(routeProvider), second);
        QCOMPARE(second->depth(), 2);

        keys.updateModuleKeys(std::nullopt, QStringLiteral("k"), 4, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              QStringLiteral("assessment"), std::nullopt, QStringLiteral("u"), QList<QJsonObject>{});
        QCOMPARE(container.read(routeProvider)->currentLocation(), QStringLiteral("/assessment/4"));
        QCOMPARE(container.read(routeProvider)->depth(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRoutes)
#include "tst_routes.moc"
