/*
 * Checks the way from a start page name to a page on the stack: getRoute turns the name, an
 * optional id and the keys into a location, RouteTable::match turns a location into a route with
 * its parameters, and Router keeps a stack of pages opened by location. Expected names and paths
 * are those of the sample routes, so a change there shows up here. The last test puts the router
 * provider into a Container and shows which key changes produce a new router and which leave the
 * old one and its history in place.
 */
#include "route_provider.h"
#include "router.h"
#include "routes.h"
#include "sample_route_table.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name with _data added. The two names of such a pair have to change together.
class TestRoutes : public QObject {
    Q_OBJECT
private slots:
    void startRoute_data()
    {
        QTest::addColumn<QString>("startingPage");
        // Qt Test wants each cell to have exactly the type of its column, hence qint64(-1) in the
        // rows: a bare -1 would be an int.
        QTest::addColumn<qint64>("assessmentId"); // -1: not given
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("expected");
        // The page name here is a good one, so /empty-keys can come only from the missing key: the
        // keys are checked before the page is looked at.
        QTest::newRow("empty key wins over page") << "assessments" << qint64(-1) << "" << "u" << "/empty-keys";
        QTest::newRow("empty user wins over page") << "assessments" << qint64(-1) << "k" << "" << "/empty-keys";
        QTest::newRow("assessments") << "assessments" << qint64(-1) << "k" << "u" << "/assessments";
        QTest::newRow("one assessment") << "assessment" << qint64(12) << "k" << "u" << "/assessment/12";
        // 4294967296 is 2^32. An id squeezed through 32 bits on the way would come out as 0 and
        // give /assessment/0.
        QTest::newRow("a ten-digit id") << "assessment" << qint64(4294967296) << "k" << "u" << "/assessment/4294967296";
        // The missing id becomes the word null in the path. The matching rows below show that this
        // location belongs to no route.
        QTest::newRow("assessment without id") << "assessment" << qint64(-1) << "k" << "u" << "/assessment/null";
        QTest::newRow("prescriptions") << "prescriptions" << qint64(-1) << "k" << "u" << "/prescriptions";
        QTest::newRow("workout") << "workout" << qint64(-1) << "k" << "u" << "/workout";
        QTest::newRow("minis") << "minis" << qint64(-1) << "k" << "u" << "/minis";
        QTest::newRow("dashboard") << "movement-health-dashboard" << qint64(-1) << "k" << "u" << "/movement-health-dashboard";
        // Page names are compared exactly; one that differs in a single capital falls through to
        // the root like an unknown name.
        QTest::newRow("case matters") << "Assessments" << qint64(-1) << "k" << "u" << "/";
        QTest::newRow("directory") << "directory" << qint64(-1) << "k" << "u" << "/";
        // /health-score is a real path, as the matching rows show, but a route can be reached by
        // location without being offered as a start page.
        QTest::newRow("health score is no start page") << "health-score" << qint64(-1) << "k" << "u" << "/";
        QTest::newRow("anything else") << "elsewhere" << qint64(-1) << "k" << "u" << "/";
    }
    void startRoute()
    {
        QFETCH(QString, startingPage);
        QFETCH(qint64, assessmentId);
        QFETCH(QString, apiKey);
        QFETCH(QString, userId);
        QFETCH(QString, expected);
        // A negative number stands for "no id" in this table, so ids such as -3 can't be tried
        // here; the matching test covers them.
        const std::optional<qint64> id = assessmentId < 0 ? std::nullopt : std::optional<qint64>(assessmentId);
        QCOMPARE(getRoute(sampleRouteTable(), startingPage, id, apiKey, userId), expected);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("routeName"); // empty: no route
        // An invalid QVariant means there is no id to compare, because the route takes none or
        // because nothing matches.
        QTest::addColumn<QVariant>("assessmentId");
        QTest::newRow("root") << "/" << "directory" << QVariant();
        QTest::newRow("preview") << "/assessment/12" << "assessment" << QVariant(qint64(12));
        QTest::newRow("ten-digit id") << "/assessment/4294967296" << "assessment" << QVariant(qint64(4294967296));
        // 2^63 - 1 is the last value a qint64 holds. The row with one more, ending in 808, must
        // find no route rather than wrap round to a negative id or stick at the maximum.
        QTest::newRow("largest 64-bit id") << "/assessment/9223372036854775807" << "assessment"
                                           << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("negative id") << "/assessment/-3" << "assessment" << QVariant(qint64(-3));
        QTest::newRow("id beyond 64 bits") << "/assessment/9223372036854775808" << "" << QVariant();
        QTest::newRow("id with a plus sign") << "/assessment/+3" << "" << QVariant();
        // QString::toLongLong skips blanks around a number, so a match has to be stricter than
        // that conversion to turn this location down.
        QTest::newRow("id with blanks") << "/assessment/ 3" << "" << QVariant();
        // The slash ends the parameter, which leaves the 4 as a segment the assessment route has
        // no place for.
        QTest::newRow("a parameter spans one segment") << "/assessment/3/4" << "" << QVariant();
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
        const auto match = sampleRouteTable().match(location);
        // Without a match the null QString stands in, which equals the empty routeName of the rows
        // that expect no route.
        QCOMPARE(match ? match->route.name : QString(), routeName);
        // The rows with an id also expect a route, and a failed QCOMPARE above has already left
        // the function, so match holds a value when it is dereferenced.
        if (assessmentId.isValid())
            QCOMPARE(match->params.value("assessmentId"), assessmentId.toLongLong());
    }

    void aTableRefusesAmbiguousRoutes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("startingPage");
        // Each row breaks one rule. Here the name is free and no start page is claimed, so the
        // refusal can come from the path alone.
        QTest::newRow("path taken") << "/assessments" << "other" << "";
        QTest::newRow("name taken") << "/other" << "assessments" << "";
        QTest::newRow("start page taken") << "/other" << "other" << "assessments";
        QTest::newRow("relative path") << "other" << "other" << "";
    }
    void aTableRefusesAmbiguousRoutes()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, startingPage);
        // A table of its own for each row, so that the attempted add can't reach the other tests.
        RouteTable table = sampleRouteTable();
        const qsizetype before = table.routes().size();
        QVERIFY_THROWS_EXCEPTION(KinuException, table.add({path, name, QStringLiteral("qrc:/x.qml"), startingPage}));
        // The refusal has to come before the route is stored; a table that threw after appending
        // would be one longer.
        QCOMPARE(table.routes().size(), before);
    }

    void fillPathPutsValuesOrNull()
    {
        // x has a value and y has none, so :x turns into 1 and :y into the word null, the same
        // word getRoute leaves for a missing id.
        QCOMPARE(fillPath(QStringLiteral("/a/:x/b/:y"), {{QStringLiteral("x"), QStringLiteral("1")}}), QStringLiteral("/a/1/b/null"));
        QCOMPARE(fillPath(QStringLiteral("/plain"), {}), QStringLiteral("/plain"));
    }

    void unmatchedLocationShowsTheNotFoundPage()
    {
        // The router doesn't fail on a location without a route: it still has one page, carrying
        // the not-found URL and an empty route name.
        Router router(sampleRoutes(), QStringLiteral("/assessment/null"));
        QCOMPARE(router.pages().first().pageUrl, kNotFoundPageUrl);
        QVERIFY(router.pages().first().routeName.isEmpty());
    }

    void stackOperations()
    {
        Router router(sampleRoutes(), QStringLiteral("/"));
        // The spy counts from here on, so opening the first page is not among the changes.
        QSignalSpy changes(&router, &Router::stackChanged);
        QVERIFY(!router.canPop());
        QVERIFY(!router.pop());
        // A pop refused on the last page leaves the stack as it was and must not announce a
        // change.
        QCOMPARE(changes.count(), 0);

        router.push(QStringLiteral("/assessments"));
        router.push(QStringLiteral("/assessment-confirm-screen"), std::any(QStringLiteral("handed along")));
        QCOMPARE(std::any_cast<QString>(router.pages().last().extra), QStringLiteral("handed along"));
        // Replacing swaps the top page and leaves those below: /, /assessments, /assessment/7 is
        // still a depth of 3. The extra belonged to the page that went, so the new top has none.
        router.replace(QStringLiteral("/assessment/7"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/assessment/7"));
        QCOMPARE(router.depth(), 3);
        QVERIFY(!router.pages().last().extra.has_value());
        QCOMPARE(router.pages().last().params.value("assessmentId"), 7);
        QVERIFY(router.pop());
        QCOMPARE(router.currentLocation(), QStringLiteral("/assessments"));
        // Two pushes, one replace and one pop make 4; a replace is announced once, not as a pop
        // and a push.
        QCOMPARE(changes.count(), 4);

        // keys tell pages with equal locations apart
        router.push(QStringLiteral("/assessments"));
        // After the pop the stack was / and /assessments, so index 1 is the older /assessments
        // page and index 2 the one just pushed.
        QVERIFY(router.pages()[1].key != router.pages()[2].key);
    }

    void popUntil_data()
    {
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expectedTop");
        QTest::addColumn<int>("expectedDepth");
        QTest::newRow("on the start page pops nothing") << QStringList{"/"} << "/" << "/" << 1;
        // Four pages with the target second from the bottom: two are popped and the target itself
        // stays, leaving a depth of 2.
        QTest::newRow("two pages down") << QStringList{"/", "/assessments", "/assessment/5", "/assessment-confirm-screen"}
                                        << "/assessments" << "/assessments" << 2;
        QTest::newRow("to the bottom") << QStringList{"/", "/minis", "/plexo-session-loading"} << "/" << "/" << 1;
        // The target is not on the stack, so popping ends only because the bottom page can't go.
        // Without that stop the loop would have no end or leave no page.
        QTest::newRow("never current: stops at the bottom") << QStringList{"/", "/minis"} << "/workout" << "/" << 1;
        QTest::newRow("already on top") << QStringList{"/", "/minis"} << "/minis" << "/minis" << 2;
    }
    void popUntil()
    {
        QFETCH(QStringList, stack);
        QFETCH(QString, target);
        QFETCH(QString, expectedTop);
        QFETCH(int, expectedDepth);
        Router router(sampleRoutes(), stack.first());
        // The first location opens the router and the rest are pushed on top, which keeps the
        // order of the list from bottom to top.
        for (const QString &location : stack.mid(1))
            router.push(location);
        routerPopUntil(router, target);
        QCOMPARE(router.currentLocation(), expectedTop);
        QCOMPARE(router.depth(), expectedDepth);
    }

    void routerIsMadeAnewOnlyWhenItsKeysChange()
    {
        Container container({Override::value(routeTableProvider, sampleRoutes())}, std::make_unique<VirtualClock>());
        auto first = container.read(routeProvider);
        // No keys have been handed over yet, so the router starts where getRoute sends an empty
        // key.
        QCOMPARE(first->currentLocation(), QStringLiteral("/empty-keys"));
        auto &keys = container.notifier(moduleKeysManagerProvider);
        // The key, the user and the start page all count for the start route, so this update makes
        // the next read return another router, opened at /minis.
        keys.updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("k"), .userId = QStringLiteral("u"), .workoutCategories = QList<QJsonObject>{}, .apiBaseUrl = QStringLiteral("http://x"), .startingPage = QStringLiteral("minis")});
        auto second = container.read(routeProvider);
        QVERIFY(second != first);
        QCOMPARE(second->currentLocation(), QStringLiteral("/minis"));
        second->push(QStringLiteral("/workout"));

        // colours and the base URL do not decide the start route: the router and its history stay
        keys.updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("k"), .userId = QStringLiteral("u"), .workoutCategories = QList<QJsonObject>{}, .apiBaseUrl = QStringLiteral("http://y"), .colorTheme = QJsonObject{{"kinu_navy", "#000000"}}, .isAppBarTransparent = true, .primaryColor = QStringLiteral("#112233")});
        QCOMPARE(container.read(routeProvider), second);
        // /minis with /workout on top. A router made anew would be back at a depth of 1.
        QCOMPARE(second->depth(), 2);

        // Page and id change together here. The new router opens at /assessment/4 with one page,
        // and the pushed /workout is gone with the old history.
        keys.updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("k"), .userId = QStringLiteral("u"), .workoutCategories = QList<QJsonObject>{}, .assessmentId = 4, .startingPage = QStringLiteral("assessment")});
        QCOMPARE(container.read(routeProvider)->currentLocation(), QStringLiteral("/assessment/4"));
        QCOMPARE(container.read(routeProvider)->depth(), 1);
    }
};

// Page URLs are only compared and no page is loaded, so an application without a GUI is enough.
// The .moc include stands after the class because Q_OBJECT is used inside a .cpp file.
QTEST_GUILESS_MAIN(TestRoutes)
#include "tst_routes.moc"
