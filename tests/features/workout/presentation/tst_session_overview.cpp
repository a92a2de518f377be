// The overview's view model: the workout's facts as shown, its phases and exercises, the video dialog and
// "GET STARTED", on the virtual clock with a fake repository.

#include "fake_workout_repository.h"
#include "list_rows.h"

#include "plexo_session_loading_controller.h"
#include "router.h"
#include "selected_workout_id.h"
#include "session_overview_view_model.h"
#include "usage_data_manager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Every test builds its own harness and view model, so nothing carries over between them. They
// share one route to a loaded screen, showOverview(); a test that needs a different workout edits
// the fake before that call, or edits it afterwards and invalidates the loading holder.
class TestSessionOverview : public QObject {
    Q_OBJECT

    // An overview of the fake's workout, reached as the loading screen reaches it.
    static void showOverview(WorkoutHarness &h, SessionOverviewViewModel &vm)
    {
        // With an id picked, the loading holder asks for that workout and ignores the builder's
        // answers, so no questions have to be loaded first.
        h.container->notifier(selectedWorkoutIdProvider).select(2);
        h.container->read(routeProvider)->push(WorkoutRoutes::overview());
        vm.attach(*h.container);
        // Carries the virtual clock past the loading wait and lets the answer arrive; without it
        // the view model would still be loading when the caller checks it.
        h.settle();
    }

private slots:
    void showsTheWorkout()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        // Declared after the harness, so it is destroyed first, while the container it is attached
        // to still exists.
        SessionOverviewViewModel vm;
        showOverview(h, vm);
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(vm.areaOfBody(), QStringLiteral("CORE"));
        QCOMPARE(vm.workoutName(), QStringLiteral("Core Foundations"));
        QCOMPARE(vm.durationText(), QStringLiteral("20 minutes"));
        // One warm-up exercise plus two main ones; counting the main phase for both of its runs
        // would give 5.
        QCOMPARE(vm.exercisesText(), QStringLiteral("3 exercises"));
        QCOMPARE(vm.modality(), QStringLiteral("Strength"));
        QCOMPARE(vm.equipmentText(), QStringLiteral("Mat"));
        QCOMPARE(vm.description(), QStringLiteral("Build a stable trunk."));
        QAbstractItemModelTester blocksTester(vm.blocks(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(column(vm.blocks(), "name"), (QStringList{"WARM-UP", "MAIN"}));
        ListModelBase *main = innerModel(vm.blocks(), 1, "exercises");
        QAbstractItemModelTester mainTester(main, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(main->count(), 2); // listed once, though the phase runs twice
        QCOMPARE(role(main, 0, "name").toString(), QStringLiteral("Dead Bug"));
        QCOMPARE(role(main, 0, "imageUrl").toString(), QStringLiteral("http://127.0.0.1:9/bug.jpg"));
    }

    // A new answer for the workout changes the phases row by row: the phases that stay keep their rows and their
    // exercise models, and only what differs is reported changed.
    void blocksChangeRowByRow()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionOverviewViewModel vm;
        showOverview(h, vm);
        ListModelBase *warmUp = innerModel(vm.blocks(), 0, "exercises");
        ListModelBase *main = innerModel(vm.blocks(), 1, "exercises");
        // The spies start after the first load, so they record only what the second answer causes.
        QSignalSpy blocksReset(vm.blocks(), &QAbstractItemModel::modelReset);
        QSignalSpy blocksRemoved(vm.blocks(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy warmUpChanged(warmUp, &QAbstractItemModel::dataChanged);
        QSignalSpy mainChanged(main, &QAbstractItemModel::dataChanged);

        // The phases go from warm-up, main to warm-up, main with its second exercise renamed, and
        // a copy of the warm-up at the end.
        Workout next = h.repository->workout;
        next.workoutTemplateBody.workoutBlocks[1].workoutExercises[1].exerciseData.name = QStringLiteral("Bird Dog");
        next.workoutTemplateBody.workoutBlocks.append(next.workoutTemplateBody.workoutBlocks.at(0));
        h.repository->workout = next;
        // Changing the fake alone reaches nobody; invalidating the holder makes it ask again, and
        // settling delivers the new answer to the attached view model.
        h.container->invalidate(plexoSessionLoadingControllerProvider);
        h.settle();

        QCOMPARE(vm.blocks()->count(), 3);
        // Compares pointers, not contents: a rebuilt model with equal rows would fail here.
        QCOMPARE(innerModel(vm.blocks(), 0, "exercises"), warmUp);
        QCOMPARE(innerModel(vm.blocks(), 1, "exercises"), main);
        QCOMPARE(role(main, 1, "name").toString(), QStringLiteral("Bird Dog"));
        // A reset or a remove and insert could end with the same rows, so only the signals tell an
        // update in place from a rebuild.
        QCOMPARE(blocksReset.size(), 0);
        QCOMPARE(blocksRemoved.size(), 0);
        QCOMPARE(warmUpChanged.size(), 0);
        // Counts emissions: one for the renamed exercise, none for the one before it.
        QCOMPARE(mainChanged.size(), 1);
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
        // Set before the overview loads, since the text comes from the workout fetched then.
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
        // Phase first, then exercise, both from 0: the first exercise of MAIN.
        vm.showVideoDialog(1, 0);
        QVERIFY(vm.videoDialogShown());
        QCOMPARE(vm.videoDialogName(), QStringLiteral("Dead Bug"));
        QCOMPARE(vm.videoDialogUrl(), QStringLiteral("http://127.0.0.1:9/bug.mp4"));
        vm.closeVideoDialog();
        QVERIFY(!vm.videoDialogShown());
        // MAIN has exercises 0 and 1, so 2 is the first index past its end. The dialog is closed
        // beforehand, so it could only be open below if one of these calls opened it.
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
        // Connected after the overview was pushed, so that push is not recorded. Reading the count
        // inside the signal captures it at the moment the stack changes; a check after
        // getStarted() could not show which came first.
        QObject::connect(router.get(), &Router::stackChanged, &vm, [&] {
            countWhenOpened << h.container->read(usageDataManagerProvider).workoutsStarted;
        });
        vm.getStarted();
        QCOMPARE(router->currentLocation(), QStringLiteral("/workout-session-screen"));
        // A single entry of 1 means one stack change, with the count already raised.
        QCOMPARE(countWhenOpened, QList<int>{1});
        // Popping changes the stack too and adds to the list, which is why the list is compared
        // before this.
        router->pop();
        vm.getStarted();
        QCOMPARE(h.container->read(usageDataManagerProvider).workoutsStarted, 2);
    }
};

QTEST_MAIN(TestSessionOverview)
#include "tst_session_overview.moc"
