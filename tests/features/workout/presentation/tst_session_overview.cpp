// The overview's view model: the workout's facts as shown, its phases and exercises, the video dialog and
// "GET STARTED", on the virtual clock with a fake repository.

#include "fake_workout_repository.h"

#include "router.h"
#include "selected_workout_id.h"
#include "session_overview_view_model.h"
#include "usage_data_manager.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

class TestSessionOverview : public QObject {
    Q_OBJECT

    // An overview of the fake's workout, reached as the loading screen reaches it.
    static void showOverview(WorkoutHarness &h, SessionOverviewViewModel &vm)
    {
        h.container->notifier(selectedWorkoutIdProvider).select(2);
        h.container->read(routeProvider)->push(WorkoutRoutes::overview());
        vm.attach(*h.container);
        h.settle();
    }

private slots:
    void showsTheWorkout()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionOverviewViewModel vm;
        showOverview(h, vm);
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(vm.areaOfBody(), QStringLiteral("CORE"));
        QCOMPARE(vm.workoutName(), QStringLiteral("Core Foundations"));
        QCOMPARE(vm.durationText(), QStringLiteral("20 minutes"));
        QCOMPARE(vm.exercisesText(), QStringLiteral("3 exercises"));
        QCOMPARE(vm.modality(), QStringLiteral("Strength"));
        QCOMPARE(vm.equipmentText(), QStringLiteral("Mat"));
        QCOMPARE(vm.description(), QStringLiteral("Build a stable trunk."));
        const QVariantList blocks = vm.blocks();
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(0).toMap().value("name").toString(), QStringLiteral("WARM-UP"));
        const QVariantList main = blocks.at(1).toMap().value("exercises").toList();
        QCOMPARE(main.size(), 2); // listed once, though the phase runs twice
        QCOMPARE(main.at(0).toMap().value("name").toString(), QStringLiteral("Dead Bug"));
        QCOMPARE(main.at(0).toMap().value("imageUrl").toString(), QStringLiteral("http://media.test/bug.jpg"));
    }

    void equipmentText_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << QStringList{} << "None";
        QTest::newRow("one per line") << QStringList{"Mat", "Bench"} << "Mat\nBench";
    }
    void equipmentText()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, shown);
        WorkoutHarness h(QStringLiteral("workout"));
        h.repository->workout.workoutTemplateBody.requiredEquipmentLabels = labels;
        SessionOverviewViewModel vm;
        showOverview(h, vm);
        QCOMPARE(vm.equipmentText(), shown);
    }

    void videoDialog()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionOverviewViewModel vm;
        showOverview(h, vm);
        QVERIFY(!vm.videoDialogShown());
        vm.showVideoDialog(1, 0);
        QVERIFY(vm.videoDialogShown());
        QCOMPARE(vm.videoDialogName(), QStringLiteral("Dead Bug"));
        QCOMPARE(vm.videoDialogUrl(), QStringLiteral("http://media.test/bug.mp4"));
        vm.closeVideoDialog();
        QVERIFY(!vm.videoDialogShown());
        vm.showVideoDialog(1, 2); // no such exercise
        vm.showVideoDialog(5, 0); // no such phase
        QVERIFY(!vm.videoDialogShown());
    }

    // Each press counts one started workout before the session opens above the overview.
    void getStartedCountsThenOpensTheSession()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionOverviewViewModel vm;
        showOverview(h, vm);
        const auto router = h.container->read(routeProvider);
        QList<int> countWhenOpened;
        QObject::connect(router.get(), &Router::stackChanged, &vm, [&] {
            countWhenOpened << h.container->read(usageDataManagerProvider).workoutsStarted;
        });
        vm.getStarted();
        QCOMPARE(router->currentLocation(), QStringLiteral("/workout-session-screen"));
        QCOMPARE(countWhenOpened, QList<int>{1});
        router->pop();
        vm.getStarted();
        QCOMPARE(h.container->read(usageDataManagerProvider).workoutsStarted, 2);
    }
};

QTEST_MAIN(TestSessionOverview)
#include "tst_session_overview.moc"
