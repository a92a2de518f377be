// The loading holder and screen between a choice and the overview: the 2-second wait, which generation it asks
// for, the builder discarded, the overview taking the screen's place, the fixed failure text; and the exercise
// count the overview shows. On the virtual clock with a fake repository.

#include "fake_workout_repository.h"

#include "plexo_session_input_controller.h"
#include "plexo_session_loading_controller.h"
#include "router.h"
#include "selected_workout_id.h"
#include "session_loading_view_model.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

using Taps = QList<std::pair<int, int>>;
Q_DECLARE_METATYPE(Taps)

class TestSessionLoading : public QObject {
    Q_OBJECT

    // The builder's questions loaded and answered with these taps (kept observed, as the builder screen does).
    static Subscription answerBuilder(WorkoutHarness &h, const Taps &taps)
    {
        auto kept = h.container->listen(plexoSessionInputControllerProvider, [](auto &, auto &) {});
        h.settle();
        auto &builder = h.container->notifier(plexoSessionInputControllerProvider);
        for (const auto &[question, answer] : taps) {
            const WorkoutQuestion q = h.container->read(plexoSessionInputControllerProvider).value()->at(question);
            builder.toggleAnswer(q.answers.at(answer), q.multipleChoice);
        }
        h.repository->calls.clear();
        return kept;
    }

private slots:
    void whichGeneration_data()
    {
        QTest::addColumn<Taps>("taps");
        QTest::addColumn<std::optional<qint64>>("picked");
        QTest::addColumn<QString>("call");
        QTest::newRow("a pre-made workout ignores the answers")
            << Taps{{0, 1}, {1, 0}} << std::optional<qint64>(42) << "workout u1 42";
        QTest::newRow("answered keys, then the user, then the equipment")
            << Taps{{3, 1}, {0, 1}, {1, 2}, {1, 0}, {2, 0}} << std::optional<qint64>()
            << "workout from duration=20&area_of_body=Full Body&modality=Mobility&user_id=u1"
               "&available_equipment[4]=4&available_equipment[1]=1";
        QTest::newRow("no equipment: no equipment key") << Taps{{0, 0}} << std::optional<qint64>()
                                                        << "workout from duration=10&user_id=u1";
    }
    void whichGeneration()
    {
        QFETCH(Taps, taps);
        QFETCH(std::optional<qint64>, picked);
        QFETCH(QString, call);
        WorkoutHarness h(QStringLiteral("workout"));
        Subscription builder = answerBuilder(h, taps);
        if (picked)
            h.container->notifier(selectedWorkoutIdProvider).select(*picked);

        auto loading = h.container->listen(plexoSessionLoadingControllerProvider, [](auto &, auto &) {});
        h.clock->advance(1999ms);
        QVERIFY2(h.repository->calls.isEmpty(), qPrintable(h.repository->calls.join(", ")));
        h.clock->advance(1ms);
        // Besides the builder reloading its questions, which it was just told to.
        QCOMPARE(h.repository->calls.filter("workout"), QStringList{call});
        h.settle();
        QVERIFY(h.container->read(plexoSessionLoadingControllerProvider).hasValue());
    }

    // Two seconds in, the builder's questions are discarded: the builder on screen reloads them unanswered.
    void builderStartsOverAfterTheWait()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        Subscription builder = answerBuilder(h, {{0, 1}});
        auto loading = h.container->listen(plexoSessionLoadingControllerProvider, [](auto &, auto &) {});
        h.clock->advance(2s);
        QVERIFY(h.container->read(plexoSessionInputControllerProvider).isLoading()
                || h.container->read(plexoSessionInputControllerProvider).isRefreshing());
        h.settle();
        const auto questions = *h.container->read(plexoSessionInputControllerProvider).value();
        QVERIFY(PlexoSessionInputController::selectedOf(questions).isEmpty());
    }

    // Left before the wait is over: nothing is asked and the builder keeps its answers.
    void leftDuringTheWaitSendsNothing()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        Subscription builder = answerBuilder(h, {{0, 1}});
        {
            auto loading = h.container->listen(plexoSessionLoadingControllerProvider, [](auto &, auto &) {});
            h.clock->advance(1s);
        }
        QCoreApplication::processEvents(); // the unobserved holder is released
        h.settle();
        QVERIFY2(h.repository->calls.isEmpty(), qPrintable(h.repository->calls.join(", ")));
        QCOMPARE(PlexoSessionInputController::selectedOf(*h.container->read(plexoSessionInputControllerProvider).value()).size(), 1);
    }

    // The screen: loading, then the overview in its place; any failure shows the fixed text and GO BACK pops.
    void screenMovesOnOrFails_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("generated") << "";
        QTest::newRow("refused") << "Error getWorkout";
        QTest::newRow("unreadable") << "Workout: \"id\" is missing";
    }
    void screenMovesOnOrFails()
    {
        QFETCH(QString, failure);
        WorkoutHarness h(QStringLiteral("workout"));
        if (!failure.isEmpty())
            h.repository->failures.insert("workout", failure);
        h.container->notifier(selectedWorkoutIdProvider).select(42);
        const auto router = h.container->read(routeProvider);
        router->push(WorkoutRoutes::loading());
        SessionLoadingViewModel vm;
        vm.attach(*h.container);
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        h.settle();
        QCoreApplication::processEvents(); // the move to the overview is queued
        if (failure.isEmpty()) {
            QCOMPARE(router->currentLocation(), WorkoutRoutes::overview());
            QCOMPARE(router->depth(), 2); // the overview took the loading screen's place
            return;
        }
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), QStringLiteral("Workout not found with attributes selected"));
        QCOMPARE(router->currentLocation(), WorkoutRoutes::loading());
        vm.goBack();
        QCOMPARE(router->currentLocation(), WorkoutRoutes::builder());
    }

    // Each exercise of a block's list counts once, whatever the block's repetitions; 0 without a workout.
    void exerciseCount()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        auto count = h.container->listen(totalWorkoutExercisesCountProvider, [](auto &, auto &) {});
        QCOMPARE(h.container->read(totalWorkoutExercisesCountProvider), 0);
        h.settle();
        QCOMPARE(h.container->read(totalWorkoutExercisesCountProvider), 3); // blocks of 1 and 2 (the second repeated twice)
    }
};

QTEST_MAIN(TestSessionLoading)
#include "tst_session_loading.moc"
