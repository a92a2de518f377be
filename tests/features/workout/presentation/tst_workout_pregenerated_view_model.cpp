// What the pre-made workouts screen's view model shows: the body for each kind of state, the template rows with
// their roles, the categories with a list model of templates each, and where a tap leads, with a real router.

#include "fake_workout_repository.h"
#include "list_rows.h"

#include "selected_workout_id.h"
#include "workout_pregenerated_view_model.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

ListModelBase *workoutsOf(WorkoutPregeneratedViewModel &vm, int category)
{
    return role(vm.categories(), category, "workouts").value<ListModelBase *>();
}

// "LOWER BODY: Lower Body Strength, Hip Opener" per category row.
QStringList describeCategories(WorkoutPregeneratedViewModel &vm)
{
    QStringList lines;
    for (int i = 0; i < vm.categories()->count(); ++i)
        lines << role(vm.categories(), i, "heading").toString() + ": " + column(workoutsOf(vm, i), "name").join(", ");
    return lines;
}

const QByteArray kStrengthAndLowerBody = "[{'name':'Lower body','tags':['lower-body']},{'name':'Strength','tags':['strength']}]";

} // namespace

class TestWorkoutPregeneratedViewModel : public QObject {
    Q_OBJECT

private slots:
    void showsTheBodyForTheState_data()
    {
        QTest::addColumn<QByteArray>("categories");
        QTest::addColumn<QList<qint64>>("all");
        QTest::addColumn<QList<qint64>>("recommended");
        QTest::addColumn<int>("body");
        QTest::addColumn<QStringList>("recommendedNames");
        QTest::addColumn<QStringList>("categoryLines");
        QTest::addColumn<QStringList>("workoutNames");

        const QList<qint64> all{1, 2, 3, 4, 5, 6};
        const QList<qint64> recommended{1, 4, 6};
        const QStringList recommendedNames{"Morning Mobility", "Hip Opener", "Balance Basics"};
        QTest::newRow("grid of every template")
            << QByteArray("[]") << all << recommended << int(WorkoutPregeneratedViewModel::GridBody) << recommendedNames
            << QStringList{}
            << QStringList{"Morning Mobility", "Core Foundations", "Lower Body Strength", "Hip Opener", "Cardio Blast", "Balance Basics"};
        QTest::newRow("only recommended templates")
            << QByteArray("[]") << QList<qint64>{} << recommended << int(WorkoutPregeneratedViewModel::RecommendedAndCategoriesBody)
            << recommendedNames << QStringList{} << QStringList{};
        QTest::newRow("recommended and categories")
            << kStrengthAndLowerBody << all << recommended << int(WorkoutPregeneratedViewModel::RecommendedAndCategoriesBody)
            << recommendedNames
            << QStringList{"LOWER BODY: Lower Body Strength, Hip Opener", "STRENGTH: Core Foundations, Lower Body Strength"}
            << QStringList{};
        QTest::newRow("categories without recommended")
            << kStrengthAndLowerBody << all << QList<qint64>{} << int(WorkoutPregeneratedViewModel::RecommendedAndCategoriesBody)
            << QStringList{}
            << QStringList{"LOWER BODY: Lower Body Strength, Hip Opener", "STRENGTH: Core Foundations, Lower Body Strength"}
            << QStringList{};
        QTest::newRow("nothing at all") << QByteArray("[]") << QList<qint64>{} << QList<qint64>{}
                                        << int(WorkoutPregeneratedViewModel::EmptyBody) << QStringList{} << QStringList{}
                                        << QStringList{};
        QTest::newRow("categories that match nothing, no recommended")
            << QByteArray("[{'name':'Yoga','tags':['yoga']}]") << all << QList<qint64>{}
            << int(WorkoutPregeneratedViewModel::EmptyBody) << QStringList{} << QStringList{} << QStringList{};
    }
    void showsTheBodyForTheState()
    {
        QFETCH(QByteArray, categories);
        QFETCH(QList<qint64>, all);
        QFETCH(QList<qint64>, recommended);
        QFETCH(int, body);
        QFETCH(QStringList, recommendedNames);
        QFETCH(QStringList, categoryLines);
        QFETCH(QStringList, workoutNames);
        WorkoutHarness h;
        h.serve(all, recommended);
        h.setKeys(categoryEntries(categories));
        WorkoutPregeneratedViewModel vm;
        QAbstractItemModelTester recommendedTester(vm.recommended(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester categoriesTester(vm.categories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester workoutsTester(vm.workouts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm.attach(*h.container);
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        h.settle();

        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(int(vm.body()), body);
        QCOMPARE(column(vm.recommended(), "name"), recommendedNames);
        QCOMPARE(describeCategories(vm), categoryLines);
        QCOMPARE(column(vm.workouts(), "name"), workoutNames);
        for (int i = 0; i < vm.categories()->count(); ++i)
            QAbstractItemModelTester(workoutsOf(vm, i), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // A template row's roles: what an item shows of its template and the id it starts.
    void templateRoles()
    {
        WorkoutHarness h;
        h.serve({}, {4, 6});
        WorkoutPregeneratedViewModel vm;
        vm.attach(*h.container);
        h.settle();

        QCOMPARE(role(vm.recommended(), 0, "templateId").toLongLong(), 4);
        QCOMPARE(role(vm.recommended(), 0, "name").toString(), QStringLiteral("Hip Opener"));
        QCOMPARE(role(vm.recommended(), 0, "linkToImage").toString(), QStringLiteral("http://127.0.0.1:9/4.jpg"));
        QCOMPARE(role(vm.recommended(), 0, "description").toString(), QStringLiteral("About Hip Opener"));
        QCOMPARE(role(vm.recommended(), 0, "durationText").toString(), QStringLiteral("15 min"));
        QCOMPARE(role(vm.recommended(), 1, "linkToImage").toString(), QString()); // the empty picture shows
        QCOMPARE(role(vm.recommended(), 1, "name").toString(), QStringLiteral("Balance Basics"));
    }

    // New host categories: the placeholder, then the new rows. A category row that stays keeps its model (so its
    // delegates stay), updated row by row; the models of rows that went are deleted after their rows.
    void newCategoriesUpdateTheRows()
    {
        WorkoutHarness h;
        h.serve({1, 2, 3, 4, 5, 6}, {1});
        h.setKeys(categoryEntries(kStrengthAndLowerBody));
        WorkoutPregeneratedViewModel vm;
        QAbstractItemModelTester categoriesTester(vm.categories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm.attach(*h.container);
        h.settle();
        QPointer<ListModelBase> first = workoutsOf(vm, 0);
        QPointer<ListModelBase> second = workoutsOf(vm, 1);
        QAbstractItemModelTester firstTester(first, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy firstReset(first.data(), &QAbstractItemModel::modelReset);

        h.setKeys(categoryEntries("[{'name':'Mobility','tags':['mobility']}]"));
        QCoreApplication::processEvents();
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(describeCategories(vm), QStringList{"MOBILITY: Morning Mobility, Hip Opener"});
        QCOMPARE(workoutsOf(vm, 0), first.data());
        QCOMPARE(firstReset.size(), 0); // Hip Opener's row stayed, Morning Mobility's came in before it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(second.isNull());
        QVERIFY(!first.isNull());
    }

    void failureShowsTheError()
    {
        WorkoutHarness h;
        h.repository->failures.insert("list", "Error getPregeneratedWorkouts");
        WorkoutPregeneratedViewModel vm;
        vm.attach(*h.container);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), QStringLiteral("Error getPregeneratedWorkouts"));
    }

    // A tap selects the template and then opens the loading screen above the list: by the time the loading screen
    // is on the stack, the selected id is the tapped template's.
    void openSelectsThenPushesTheLoadingScreen()
    {
        WorkoutHarness h;
        h.serve({1, 2, 3}, {1});
        WorkoutPregeneratedViewModel vm;
        vm.attach(*h.container);
        h.settle();
        const auto router = h.container->read(routeProvider);
        QCOMPARE(router->currentLocation(), QStringLiteral("/minis"));
        std::optional<qint64> selectedWhenPushed;
        QObject::connect(router.get(), &Router::stackChanged, &vm,
                         [&] { selectedWhenPushed = h.container->read(selectedWorkoutIdProvider); });

        vm.open(vm.workouts(), 2);
        QCOMPARE(router->currentLocation(), QStringLiteral("/plexo-session-loading"));
        QCOMPARE(router->depth(), 2);
        QCOMPARE(selectedWhenPushed, std::optional<qint64>(3));
        QCOMPARE(h.container->read(selectedWorkoutIdProvider), std::optional<qint64>(3));

        // Another pick overwrites the last one.
        router->pop();
        vm.open(vm.workouts(), 1);
        QCOMPARE(h.container->read(selectedWorkoutIdProvider), std::optional<qint64>(2));

        // A row that is not there, or a list that is not this screen's, opens nothing.
        router->pop();
        TypedListModel<WorkoutTemplate> stranger({});
        vm.open(vm.workouts(), 3);
        vm.open(&stranger, 0);
        QCOMPARE(router->depth(), 1);
        QCOMPARE(h.container->read(selectedWorkoutIdProvider), std::optional<qint64>(2));
        QCOMPARE(h.repository->calls.size(), 2); // a tap asks the backend nothing itself
    }
};

QTEST_MAIN(TestWorkoutPregeneratedViewModel)
#include "tst_workout_pregenerated_view_model.moc"
