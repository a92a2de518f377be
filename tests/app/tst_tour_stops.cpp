// The screenshot tour covers the module: every route of the route table has a stop (so its screen gets the layout
// and accessibility walks, which take the tour's stops), and every stop says a route the table has. Whether a
// stop really shows its route is checked as it runs (Tour fails a stop that arrives elsewhere).

#include "feature_registry.h"
#include "kinu_exception.h"
#include "tour.h"
#include "tour_stops.h"

#include <QSet>
#include <QtTest>

using namespace kinu;

class TestTourStops : public QObject {
    Q_OBJECT

private slots:
    void everyRouteHasAStop()
    {
        QSet<QString> shown;
        for (const TourStop &stop : tourStops().all())
            shown.insert(stop.route);
        QStringList without;
        const RouteTable table = moduleRouteTable();
        for (const RouteDefinition &route : table.routes())
            if (!shown.contains(route.name))
                without << QStringLiteral("%1 (%2)").arg(route.name, route.path);
        QVERIFY2(without.isEmpty(), qPrintable(QStringLiteral("routes without a tour stop (add them in the feature's tour/ folder): ")
                                               + without.join(QStringLiteral(", "))));
    }

    void everyStopSaysARouteOfTheTable()
    {
        QSet<QString> routes;
        const RouteTable table = moduleRouteTable();
        for (const RouteDefinition &route : table.routes())
            routes.insert(route.name);
        QStringList unknown;
        for (const TourStop &stop : tourStops().all())
            if (!stop.route.isEmpty() && !routes.contains(stop.route))
                unknown << QStringLiteral("%1 (route \"%2\")").arg(stop.name, stop.route);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    }

    // Tests and `scripts/tour --only` take stops by name: a name says one stop.
    void aNameIsTakenOnce()
    {
        TourStops stops;
        stops.add(QStringLiteral("health-score"), QStringLiteral("health-score"), [](Tour &) { return true; });
        QVERIFY_THROWS_EXCEPTION(KinuException, stops.add(QStringLiteral("health-score"), QStringLiteral("assessments"), [](Tour &) { return true; }));
        QCOMPARE(stops.all().size(), 1);
        const QStringList names = Tour::stopNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }
};

QTEST_MAIN(TestTourStops)
#include "tst_tour_stops.moc"
