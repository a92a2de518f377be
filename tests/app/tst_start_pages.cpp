// The two start pages, driven by taps on the real module window (offscreen).

#include "app_controller.h"
#include "module_runtime.h"
#include "module_driver.h"
#include "router.h"
#include "usage_data_manager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

class TestStartPages : public QObject {
    Q_OBJECT

    ModuleDriver driver;

    // Starts the module on the given page and waits until its window is exposed, since taps and
    // visibility checks need a shown window. The API base is a loopback address, so the pages get
    // no answers from a real backend.
    void startOn(const QString &startingPage)
    {
        driver.start({{"apiKey", "k"}, {"userId", "u"}, {"apiBaseUrl", "http://127.0.0.1:9"}, {"startingPage", startingPage}});
        QVERIFY(QTest::qWaitForWindowExposed(driver.module().window()));
    }
    Router &router() { return driver.router(); }

    // The visible item with this object name in the visual tree below `from`.
    static QQuickItem *findVisible(QQuickItem *from, const QString &name)
    {
        // An item's visibility includes that of its ancestors, so nothing below a hidden item can
        // match and the whole branch is skipped.
        if (!from->isVisible())
            return nullptr;
        if (from->objectName() == name)
            return from;
        // Depth first: with several visible items of the same name, the one in the earliest branch
        // is returned.
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findVisible(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const QString &name) { return driver.item(name); }
    // A tap where a user would tap: on the item as drawn.
    void tap(const QString &name) { QVERIFY(driver.tap(name)); }

private slots:
    // QtTest calls this after every test function and every data row, failed ones included, so
    // each row begins with its own start.
    void cleanup() { driver.stop(); }

    // A page covered by the next one before its own slide-in has moved is hidden once it is covered, not left
    // shown beside the window (where a screen reader would still find its controls).
    void onlyTheTopPageShowsAfterQuickPushes()
    {
        startOn(QStringLiteral("directory"));
        router().push(QStringLiteral("/assessments"));
        QTest::qWait(100);
        // The replacement takes the place of /assessments, so the stack is then the directory with
        // /workout on top.
        router().replace(QStringLiteral("/workout"));
        // Kept short on purpose: the next push has to arrive while /workout is still at the start
        // of its slide-in. A longer wait would no longer exercise the case.
        QTest::qWait(30);
        router().push(QStringLiteral("/prescriptions"));
        // A fixed wait, not a polled check: the rule concerns the settled state, after the
        // transitions have had time to end.
        QTest::qWait(600);
        QStringList shown;
        // Relies on the window's structure: the first child of the content item holds the pages,
        // each in a Loader with a `location` property. An item placed before it in the window
        // would make this look in the wrong place.
        for (QQuickItem *page : driver.module().window()->contentItem()->childItems().first()->childItems())
            if (page->inherits("QQuickLoader") && page->isVisible())
                shown << page->property("location").toString();
        QCOMPARE(shown, QStringList{QStringLiteral("/prescriptions")});
    }

    void directoryCardsPushTheirRoutes_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("route");
        QTest::newRow("assessments") << "assessmentsCard" << "/assessments";
        QTest::newRow("prescriptions") << "prescriptionsCard" << "/prescriptions";
    }
    void directoryCardsPushTheirRoutes()
    {
        QFETCH(QString, card);
        QFETCH(QString, route);
        startOn(QStringLiteral("directory"));
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/"));
        tap(card);
        QTRY_COMPARE(router().currentLocation(), route);
        // Depth 2 shows that the card pushed its route over the start page; a replace would have
        // reached the same location at depth 1.
        QCOMPARE(router().depth(), 2);
        router().pop();
        QCOMPARE(router().currentLocation(), QStringLiteral("/"));
    }

    // A press lights the whole card, picture included, in the entry's accent; the picture's corners are rounded
    // like the card's.
    void directoryCardsFeedbackInTheirAccent_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("assessments") << "assessmentsCard";
        QTest::newRow("prescriptions") << "prescriptionsCard";
    }
    void directoryCardsFeedbackInTheirAccent()
    {
        QFETCH(QString, card);
        startOn(QStringLiteral("directory"));
        QQuickItem *target = nullptr;
        // The card is looked up again on each try until the page has created it. The inner
        // parentheses make the assignment itself the value that is tested.
        QTRY_VERIFY((target = item(card)) != nullptr);
        // Both cards use the same object names for these parts, so the search begins at the card
        // and not at the window.
        QQuickItem *feedback = findVisible(target, QStringLiteral("touchFeedback"));
        QQuickItem *corners = findVisible(target, QStringLiteral("pictureCorners"));
        QVERIFY(feedback && corners);
        QCOMPARE(corners->property("radius").toReal(), 10.0);
        QCOMPARE(corners->width(), 200.0);
        // Drawn after (over) the card's child, which holds the picture.
        const QList<QQuickItem *> layers = target->childItems();
        // Siblings with equal z are painted in the order of this list, so the higher index lies on
        // top. The grandparent of the corners is the card's direct child, the level at which the
        // two can be compared.
        QVERIFY(layers.indexOf(feedback) > layers.indexOf(corners->parentItem()->parentItem()));
        // The accent is read from the entry's heading instead of being written here, so a change
        // of accent colour needs no change in this test.
        const QColor colour = feedback->property("color").value<QColor>();
        const QColor heading = item(card == QLatin1String("assessmentsCard") ? QStringLiteral("assessmentsHeading")
                                                                              : QStringLiteral("prescriptionsHeading"))
                                   ->property("accent").value<QColor>();
        // rgb() leaves the alpha out (it always reports opaque), so the hue is compared here and
        // the transparency on its own below.
        QCOMPARE(colour.rgb(), heading.rgb());
        // Rounded to whole percent because a colour's alpha is stored in steps: a quarter kept in
        // 8 bits is 64/255, about 0.251, which still gives 25.
        QCOMPARE(qRound(colour.alphaF() * 100), 25);

        // Mouse events go to the window, so the centre of the card is converted to scene
        // coordinates first.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mousePress(driver.module().window(), Qt::LeftButton, {}, centre.toPoint());
        // The button stays down while the opacity is awaited, because the feedback belongs to the
        // press; the release comes only afterwards.
        QTRY_COMPARE(feedback->opacity(), 1.0);
        QTest::mouseRelease(driver.module().window(), Qt::LeftButton, {}, centre.toPoint());
    }

    void dashboardEntriesPushTheirRoutes_data()
    {
        // The position of the entry on the dashboard, from 0; it becomes part of the object name
        // that is tapped, so 2 taps "entry2".
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("route");
        QTest::newRow("assessments") << 0 << "/assessments";
        QTest::newRow("prescriptions") << 1 << "/prescriptions";
        QTest::newRow("session builder") << 2 << "/workout";
        QTest::newRow("your sessions") << 3 << "/minis";
        QTest::newRow("health score") << 4 << "/health-score";
    }
    void dashboardEntriesPushTheirRoutes()
    {
        QFETCH(int, entry);
        QFETCH(QString, route);
        startOn(QStringLiteral("movement-health-dashboard"));
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/movement-health-dashboard"));
        tap(QStringLiteral("entry%1").arg(entry));
        QTRY_COMPARE(router().currentLocation(), route);
        QCOMPARE(router().depth(), 2);
    }

    void closeControlLeavesFromTheStartPage_data()
    {
        QTest::addColumn<QString>("startingPage");
        QTest::addColumn<QString>("location");
        QTest::newRow("directory") << "directory" << "/";
        QTest::newRow("dashboard") << "movement-health-dashboard" << "/movement-health-dashboard";
    }
    void closeControlLeavesFromTheStartPage()
    {
        QFETCH(QString, startingPage);
        QFETCH(QString, location);
        startOn(startingPage);
        QTRY_COMPARE(router().currentLocation(), location);
        // One counter is raised directly in the module's container, so that the result sent on
        // closing has a value other than zero to carry.
        driver.module().container().notifier(usageDataManagerProvider).incrementExercisesViewed();
        tap(QStringLiteral("closeButton"));
        QTRY_COMPARE(driver.closeRequests, 1);
        // The whole call is compared as text: the order of the keys counts, and the counters
        // nobody touched must be sent as 0, not left out.
        QCOMPARE(driver.hostCalls, QStringList{QStringLiteral("receiveResult {\"assessmentsStarted\":0,\"assessmentsSubmitted\":0,"
                                                       "\"exercisesViewed\":1,\"workoutsStarted\":0,\"workoutsCompleted\":0}")});
        // Closing is left to the host: the router has neither popped nor moved, and the start page
        // is still the only entry.
        QCOMPARE(router().currentLocation(), location);
        QCOMPARE(router().depth(), 1);
    }
};

QTEST_MAIN(TestStartPages)
#include "tst_start_pages.moc"
