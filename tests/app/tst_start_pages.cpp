// The two start pages, driven by taps on the real module window (offscreen).

#include "app_controller.h"
#include "kinu_module.h"
#include "router.h"
#include "usage_data_manager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu;

class TestStartPages : public QObject {
    Q_OBJECT

    std::unique_ptr<KinuModule> module;
    QStringList hostCalls;
    int closeRequests = 0;

    void startOn(const QString &startingPage)
    {
        hostCalls.clear();
        closeRequests = 0;
        module = std::make_unique<KinuModule>();
        module->channel().setHostHandler([this](const QString &method, const QVariant &args, ReplyCallback reply) {
            hostCalls << method + QLatin1Char(' ') + args.toString();
            reply(MethodReply::success());
        });
        QObject::connect(&module->channel(), &MethodChannel::closeRequested, module.get(), [this] { ++closeRequests; });
        module->start();
        QVERIFY(QTest::qWaitForWindowExposed(module->window()));
        const QJsonObject keys{{"apiKey", "k"}, {"userId", "u"}, {"apiBaseUrl", "http://127.0.0.1:9"}, {"startingPage", startingPage}};
        module->channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys).toJson()));
    }
    Router &router() { return *qobject_cast<Router *>(module->app().router()); }

    // The visible item with this object name, searched through the visual tree (pages are made by loaders).
    static QQuickItem *findVisible(QQuickItem *from, const QString &name)
    {
        if (!from->isVisible())
            return nullptr;
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findVisible(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const QString &name) { return findVisible(module->window()->contentItem(), name); }
    // A tap where a user would tap: on the item as drawn. Positioners (the dashboard's Column) place their items
    // when the next frame is prepared, so until a frame has been drawn every entry still sits at the column's top.
    void tap(const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = item(name)) != nullptr);
        QTRY_VERIFY(target->width() > 0 && target->height() > 0);
        QSignalSpy drawn(module->window(), &QQuickWindow::frameSwapped);
        module->window()->update();
        QVERIFY(drawn.wait(5000));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(module->window(), Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void cleanup() { module.reset(); }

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
        QTRY_VERIFY((target = item(card)) != nullptr);
        QQuickItem *feedback = findVisible(target, QStringLiteral("touchFeedback"));
        QQuickItem *corners = findVisible(target, QStringLiteral("pictureCorners"));
        QVERIFY(feedback && corners);
        QCOMPARE(corners->property("radius").toReal(), 10.0);
        QCOMPARE(corners->width(), 200.0);
        // Drawn after (over) the card's child, which holds the picture.
        const QList<QQuickItem *> layers = target->childItems();
        QVERIFY(layers.indexOf(feedback) > layers.indexOf(corners->parentItem()->parentItem()));
        const QColor colour = feedback->property("color").value<QColor>();
        const QColor heading = item(card == QLatin1String("assessmentsCard") ? QStringLiteral("assessmentsHeading")
                                                                              : QStringLiteral("prescriptionsHeading"))
                                   ->property("accent").value<QColor>();
        QCOMPARE(colour.rgb(), heading.rgb());
        QCOMPARE(qRound(colour.alphaF() * 100), 25);

        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mousePress(module->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(feedback->opacity(), 1.0);
        QTest::mouseRelease(module->window(), Qt::LeftButton, {}, centre.toPoint());
    }

    void dashboardEntriesPushTheirRoutes_data()
    {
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
        module->container().notifier(usageDataManagerProvider).incrementExercisesViewed();
        tap(QStringLiteral("closeButton"));
        QTRY_COMPARE(closeRequests, 1);
        QCOMPARE(hostCalls, QStringList{QStringLiteral("receiveResult {\"assessmentsStarted\":0,\"assessmentsSubmitted\":0,"
                                                       "\"exercisesViewed\":1,\"workoutsStarted\":0,\"workoutsCompleted\":0}")});
        QCOMPARE(router().currentLocation(), location);
        QCOMPARE(router().depth(), 1);
    }
};

QTEST_MAIN(TestStartPages)
#include "tst_start_pages.moc"
