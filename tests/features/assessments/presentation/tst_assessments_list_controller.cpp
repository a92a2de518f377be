// The assessments list holder and the completed count, on the virtual clock with a fake repository.

#include "fake_assessments_repository.h"

#include "assessment_samples.h"
#include "assessments_list_controller.h"
#include "completed_assessment_count_provider.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Checks how one user's assessments list is put together and how the completed count follows from
// it. Each test fills the harness's fake repository, listens to a provider, which starts the load,
// then moves the virtual clock and compares what the container reads back. The list loads in two
// steps, first the assessments and then the user's stored values, and those values decide the done
// marks. The count is derived from that list, so listening to the count alone loads both. The
// subscription has to stay in scope, because the providers are released once nobody observes them.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Reduces a list to its done flags in list order, so that one comparison covers the marks, their
// positions and the length.
QList<bool> marksOf(const QList<Assessment> &list)
{
    QList<bool> marks;
    for (const Assessment &a : list)
        marks << a.hasUserData;
    return marks;
}

} // namespace

class TestAssessmentsListController : public QObject {
    Q_OBJECT

private slots:
    // The lists are written with their exact types because QTest matches a row's values to the
    // column types and does not turn one list type into another.
    void doneMarks_data()
    {
        QTest::addColumn<QList<int>>("storedFor");     // the assessment ids of the user's stored values
        QTest::addColumn<bool>("backendSaysDone");     // has_user_data as the backend sent it for every assessment
        QTest::addColumn<QList<bool>>("expectedMarks"); // for assessments 1, 2, 3
        QTest::addColumn<int>("expectedCount");
        QTest::newRow("nothing stored") << QList<int>{} << false << QList<bool>{false, false, false} << 0;
        QTest::newRow("one done") << QList<int>{2} << false << QList<bool>{false, true, false} << 1;
        // Both stored values belong to assessment 2. The count is taken over marked assessments,
        // not over values, so it is 1.
        QTest::newRow("two values for one assessment count once") << QList<int>{2, 2} << false << QList<bool>{false, true, false} << 1;
        // Of the three ids only 3 is among the loaded assessments; 9 and 42 add neither a row nor
        // anything to the count.
        QTest::newRow("values for unknown assessments ignored") << QList<int>{9, 3, 42} << false << QList<bool>{false, false, true} << 1;
        // The backend sends true for assessments 1, 2 and 3, but only 1 has a stored value, so the
        // marks of 2 and 3 must be turned off.
        QTest::newRow("the backend's mark is not trusted") << QList<int>{1} << true << QList<bool>{true, false, false} << 1;
        QTest::newRow("all done") << QList<int>{3, 1, 2} << false << QList<bool>{true, true, true} << 3;
    }
    void doneMarks()
    {
        QFETCH(QList<int>, storedFor);
        QFETCH(bool, backendSaysDone);
        QFETCH(QList<bool>, expectedMarks);
        QFETCH(int, expectedCount);

        Harness h;
        // Each assessment gets a sub-assessment, 101 to 103, marked as done. No row stores a value
        // for those ids, so a marking that also reached the sub-assessments would clear the flag
        // and be noticed.
        for (int id : {1, 2, 3}) {
            Assessment a = sampleAssessment(id);
            a.hasUserData = backendSaysDone;
            a.subAssessments = {sampleAssessment(100 + id)};
            a.subAssessments[0].hasUserData = true;
            h.repository->assessments << a;
        }
        // Value ids run from 1 while assessment ids may repeat: {2, 2} becomes values 1 and 2,
        // both for assessment 2.
        for (int i = 0; i < storedFor.size(); ++i)
            h.repository->storedValues << storedValue(i + 1, storedFor.at(i));

        auto sub = h.container->listen(completedAssesmentCountProvider, [](auto &, auto &) {});
        QVERIFY(h.container->read(assessmentsListControllerProvider).isLoading());
        // The count has no loading state of its own: until the list is there it reads 0.
        QCOMPARE(h.container->read(completedAssesmentCountProvider), 0);
        h.settle();

        const auto list = h.container->read(assessmentsListControllerProvider);
        QVERIFY(list.hasValue());
        QCOMPARE(marksOf(*list.value()), expectedMarks);
        QCOMPARE(h.container->read(completedAssesmentCountProvider), expectedCount);
        // Sub-assessments are left as they came.
        QVERIFY(list.value()->at(0).subAssessments.at(0).hasUserData);
        // The backend's order, every assessment, nothing else changed.
        QCOMPARE(list.value()->at(2).copyWith(&Assessment::hasUserData, backendSaysDone), h.repository->assessments.at(2));
    }

    // Pins the order of the two requests: the second waits for the answer to the first, so a load
    // takes two steps of the clock.
    void asksForAssessmentsThenStoredValuesOfTheUser()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1)};
        auto sub = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        // The first request goes out on listening, before the clock has moved at all.
        QCOMPARE(h.repository->calls, QStringList{"getAssessments"});
        h.clock->advance(1s);
        QCOMPARE(h.repository->calls, (QStringList{"getAssessments", "getUserAssessmentsValues u1"}));
        // The assessments have arrived by now, but the list is held back until the stored values
        // can mark it.
        QVERIFY(h.container->read(assessmentsListControllerProvider).isLoading());
        h.clock->advance(1s);
        QVERIFY(h.container->read(assessmentsListControllerProvider).hasValue());
    }

    void failures_data()
    {
        // The name of the repository call is both the key under which the failure is planted and
        // the end of the expected message.
        QTest::addColumn<QString>("failing");
        QTest::newRow("assessments") << "getAssessments";
        QTest::newRow("stored values") << "getUserAssessmentsValues";
    }
    // In the second row the assessments load and only the stored values fail. The outcome must be
    // the same error, not a list with unmarked rows.
    void failures()
    {
        QFETCH(QString, failing);
        Harness h;
        h.repository->assessments = {sampleAssessment(1)};
        h.repository->storedValues = {storedValue(1, 1)};
        h.repository->failures.insert(failing, QStringLiteral("Error ") + failing);
        auto sub = h.container->listen(completedAssesmentCountProvider, [](auto &, auto &) {});
        h.settle();
        const auto list = h.container->read(assessmentsListControllerProvider);
        QVERIFY(list.hasError());
        QVERIFY(!list.hasValue()); // no partial list
        QCOMPARE(list.errorMessage(), QStringLiteral("Error ") + failing);
        QCOMPARE(h.container->read(completedAssesmentCountProvider), 0);
    }

    // An invalidated list keeps its previous value while it reloads, so the marks and the count
    // change only once the new answers are in.
    void reloadAfterInvalidationKeepsTheListAndCount()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1), sampleAssessment(2)};
        h.repository->storedValues = {storedValue(1, 1)};
        auto sub = h.container->listen(completedAssesmentCountProvider, [](auto &, auto &) {});
        h.settle();
        QCOMPARE(h.container->read(completedAssesmentCountProvider), 1);

        h.repository->storedValues << storedValue(2, 2);
        h.container->invalidate(assessmentsListControllerProvider);
        const auto refreshing = h.container->read(assessmentsListControllerProvider);
        QVERIFY(refreshing.isRefreshing());
        // Assessment 2 already has a stored value in the repository, but the marks are still those
        // of the first load.
        QCOMPARE(marksOf(*refreshing.value()), (QList<bool>{true, false}));
        QCOMPARE(h.container->read(completedAssesmentCountProvider), 1);
        h.settle();
        QCOMPARE(marksOf(*h.container->read(assessmentsListControllerProvider).value()), (QList<bool>{true, true}));
        QCOMPARE(h.container->read(completedAssesmentCountProvider), 2);
    }

    void anotherUserReloads()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1)};
        auto sub = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        h.settle();
        h.setKeys(QStringLiteral("u2"));
        h.settle();
        QCOMPARE(h.repository->calls.last(), QStringLiteral("getUserAssessmentsValues u2"));
        // The request for the assessments names no user, yet it is repeated too: a change of user
        // reruns the whole load, not just its second step.
        QCOMPARE(h.repository->callCount("getAssessments"), 2);
    }

    void releasedWhenUnobservedAndLoadedAfresh()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1)};
        {
            auto sub = h.container->listen(completedAssesmentCountProvider, [](auto &, auto &) {});
            h.settle();
        }
        // Losing the last subscription does not release the providers at once; that happens at the
        // end of the turn, so the checks have to come after it.
        Harness::endOfTurn();
        QVERIFY(!h.container->exists(assessmentsListControllerProvider));
        QVERIFY(!h.container->exists(completedAssesmentCountProvider));
        auto again = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        // Nothing was kept from the first load, so this is a plain loading state and not a refresh
        // with an old value.
        QVERIFY(h.container->read(assessmentsListControllerProvider).isLoading());
        QCOMPARE(h.repository->callCount("getAssessments"), 2);
    }
};

QTEST_GUILESS_MAIN(TestAssessmentsListController)
#include "tst_assessments_list_controller.moc"
