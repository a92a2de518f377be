/*
 * Leaves the module through exitSDK and goToInitialRoute and checks what is left on the router and
 * what reached the host. Each test builds its own container from the sample routes and a virtual
 * clock, so counters and pages start fresh. The usual path is to attach a recording host to the
 * method channel, raise some usage counters, push pages and then leave. Afterwards the router's
 * location and depth are compared, together with the recorded calls and close requests. The host
 * has to be attached before leaving, since it records only what arrives from then on.
 */
#include "exit_sdk.h"
#include "sample_route_table.h"
#include "start_route.h"
#include "method_channel_service.h"
#include "route_provider.h"
#include "usage_data_manager.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// A host that records what the module sends it.
struct RecordingHost {
    // One entry per call, the method name, a space and the argument as text, so a whole exchange
    // compares as a plain string list.
    QStringList received;
    int closeRequests = 0;
    QMetaObject::Connection closeConnection;

    // With listening false no handler is set, yet close requests are still counted, because they
    // come as a signal and not as a method call. Both lambdas capture this, so the host must stay
    // at its address while the channel can reach it.
    void attach(MethodChannel &channel, bool listening)
    {
        if (listening) {
            channel.setHostHandler([this](const QString &method, const QVariant &args, ReplyCallback reply) {
                // The live events have tests of their own (tst_module_events).
                if (method != QLatin1String("moduleEvent"))
                    received << method + QLatin1Char(' ') + args.toString();
                // Outside the if above, so a moduleEvent is answered too, though it is not
                // recorded.
                reply(MethodReply::success());
            });
        }
        closeConnection = QObject::connect(&channel, &MethodChannel::closeRequested, [this] { ++closeRequests; });
    }
};

class TestExitSdk : public QObject {
    Q_OBJECT
private slots:
    void exitSdk_data()
    {
        QTest::addColumn<QStringList>("pushed");       // pages above the start page
        QTest::addColumn<bool>("hostListens");
        QTest::addColumn<bool>("startPageBuried");     // a page below the start route (the start route pushed again)
        QTest::addColumn<int>("expectedDepth");
        QTest::addColumn<int>("expectedCloseRequests");
        QTest::newRow("on the start page") << QStringList{} << true << false << 1 << 1;
        QTest::newRow("three pages up") << QStringList{"/assessments", "/assessment/3", "/assessment-confirm-screen"} << true << false << 1 << 1;
        QTest::newRow("host not listening still closes") << QStringList{"/minis"} << false << false << 1 << 1;
        // The stack is "/", "/minis", "/", "/workout", four deep. Leaving goes back to the nearest
        // "/", which drops just "/workout": depth 3, and no close request because pages remain
        // below.
        QTest::newRow("start route above the bottom stays open") << QStringList{"/minis", "/", "/workout"} << true << true << 3 << 0;
    }
    void exitSdk()
    {
        QFETCH(QStringList, pushed);
        QFETCH(bool, hostListens);
        QFETCH(int, expectedDepth);
        QFETCH(int, expectedCloseRequests);

        Container container({Override::value(routeTableProvider, sampleRoutes())}, std::make_unique<VirtualClock>());
        RecordingHost host;
        host.attach(*container.read(methodChannelProvider), hostListens);
        // The keys come before the router is read, so the bottom page is "/"; without keys it is
        // "/empty-keys", as the last test shows.
        container.notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("k"), .userId = QStringLiteral("u"), .workoutCategories = QList<QJsonObject>{}});
        auto &usage = container.notifier(usageDataManagerProvider);
        usage.incrementAssessmentsSubmitted();
        for (int i = 0; i < 3; ++i)
            usage.incrementExercisesViewed();

        const auto router = container.read(routeProvider);
        for (const QString &location : pushed)
            router->push(location);

        exitSDK(container);

        QCOMPARE(router->currentLocation(), QStringLiteral("/"));
        QCOMPARE(router->depth(), expectedDepth);
        QCOMPARE(host.closeRequests, expectedCloseRequests);
        const QString expectedJson = QStringLiteral(
            R"({"assessmentsStarted":0,"assessmentsSubmitted":1,"exercisesViewed":3,"workoutsStarted":0,"workoutsCompleted":0})");
        // The counters raised above arrive as one string of JSON, so the order of its fields
        // matters here as well.
        QCOMPARE(host.received, hostListens ? QStringList{"receiveResult " + expectedJson} : QStringList{});
    }

    // Leaving does not reset the counters: the second report still has the started workout of the
    // first, plus the one completed in between.
    void leavingTwiceReportsRunningTotals()
    {
        Container container({Override::value(routeTableProvider, sampleRoutes())}, std::make_unique<VirtualClock>());
        RecordingHost host;
        host.attach(*container.read(methodChannelProvider), true);
        container.notifier(usageDataManagerProvider).incrementWorkoutsStarted();
        exitSDK(container);
        container.notifier(usageDataManagerProvider).incrementWorkoutsCompleted();
        exitSDK(container);
        QCOMPARE(host.received.size(), 2);
        QVERIFY(host.received[0].contains(QStringLiteral("\"workoutsStarted\":1,\"workoutsCompleted\":0")));
        QVERIFY(host.received[1].contains(QStringLiteral("\"workoutsStarted\":1,\"workoutsCompleted\":1")));
    }

    // No keys are delivered here, so the start page is "/empty-keys", and both pushed pages are
    // gone afterwards.
    void goToInitialRouteReturnsToTheStartPage()
    {
        Container container({Override::value(routeTableProvider, sampleRoutes())}, std::make_unique<VirtualClock>());
        const auto router = container.read(routeProvider);
        router->push(QStringLiteral("/workout"));
        router->push(QStringLiteral("/workout-session-screen"));
        goToInitialRoute(container);
        QCOMPARE(router->currentLocation(), QStringLiteral("/empty-keys"));
        QCOMPARE(router->depth(), 1);
    }
};

// Nothing here needs a window or a font, so a core application is enough.
QTEST_GUILESS_MAIN(TestExitSdk)
#include "tst_exit_sdk.moc"
