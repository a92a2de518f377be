// The list screen's view model: what it shows in each state and where a tap leads, with a real router.

#include "fake_assessments_repository.h"

#include "assessment_samples.h"
#include "assessments_list_controller.h"
#include "assessments_list_view_model.h"
#include "route_provider.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Drives the list screen's view model through loading, data, error and a change of user, and
// follows a tap into the router. Each test attaches a view model to the harness's container, which
// starts the load, and lets the virtual clock settle before reading the results. Row contents are
// read through the model's role names, as a QML delegate would. The lookup goes from name to role
// number; a name the model lacks gives 0, Qt's display role, instead of an error.
QVariant role(AssessmentsListViewModel &vm, int row, const QByteArray &name)
{
    ListModelBase *rows = vm.rows();
    return rows->index(row, 0).data(rows->roleNames().key(name));
}

} // namespace

// The harness is declared before the view model in each test, so the view model is destroyed
// first, while the container it is attached to still exists.
class TestAssessmentsListViewModel : public QObject {
    Q_OBJECT

private slots:
    // Five and six rows stand on either side of the limit at which the footer gets its shadow.
    void showsRowsCountAndFooter_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<bool>("expectedShadow");
        QTest::newRow("none") << 0 << "0/0 complete" << false;
        QTest::newRow("five") << 5 << "2/5 complete" << false;
        QTest::newRow("six") << 6 << "2/6 complete" << true;
    }
    void showsRowsCountAndFooter()
    {
        QFETCH(int, count);
        QFETCH(QString, expectedText);
        QFETCH(bool, expectedShadow);
        Harness h;
        for (int id = 1; id <= count; ++id)
            h.repository->assessments << sampleAssessment(id);
        // Assessments 2 and 4 are done, which gives 2 of 5 and 2 of 6. With no assessments the
        // same values match nothing and the text is 0/0.
        h.repository->storedValues = {storedValue(1, 2), storedValue(2, 4)};

        AssessmentsListViewModel vm;
        vm.attach(*h.container);
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        QCOMPARE(vm.completedCount(), 0);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(vm.total(), count);
        QCOMPARE(vm.completionText(), expectedText);
        QCOMPARE(vm.footerShadow(), expectedShadow);
        QCOMPARE(vm.rows()->count(), count);
        // Row 1 exists only with two or more assessments. It shows assessment 2, which is done,
        // next to row 0, which is not, so a mark placed one row off would fail.
        if (count > 1) {
            QCOMPARE(role(vm, 1, "assessmentId").toInt(), 2);
            QCOMPARE(role(vm, 1, "label").toString(), QStringLiteral("Assessment 2"));
            QCOMPARE(role(vm, 1, "description").toString(), QStringLiteral("Description 2"));
            QCOMPARE(role(vm, 1, "thumbnail").toString(), QStringLiteral("http://x/t2.png"));
            QCOMPARE(role(vm, 1, "done").toBool(), true);
            QCOMPARE(role(vm, 0, "done").toBool(), false);
        }
    }

    // Invalidating the list is no reason to go back to the loading state: the old rows and text
    // stay until the new ones arrive.
    void aReloadAfterASubmissionKeepsTheRows()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1), sampleAssessment(2)};
        AssessmentsListViewModel vm;
        vm.attach(*h.container);
        h.settle();
        h.repository->storedValues = {storedValue(1, 1)};
        h.container->invalidate(assessmentsListControllerProvider);
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(vm.completionText(), QStringLiteral("0/2 complete"));
        h.settle();
        QCOMPARE(vm.completionText(), QStringLiteral("1/2 complete"));
        QVERIFY(role(vm, 0, "done").toBool());

        // A failed reload, unlike a running one, does replace the data state, even though rows
        // were showing before.
        h.repository->failures.insert(QStringLiteral("getAssessments"), QStringLiteral("down"));
        h.container->invalidate(assessmentsListControllerProvider);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), QStringLiteral("down"));
    }

    // The rows belong to one user, so after a change of user they must not stay on screen during
    // the reload, as they do after an invalidation.
    void aReloadForAnotherUserShowsLoading()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1)};
        AssessmentsListViewModel vm;
        vm.attach(*h.container);
        h.settle();
        h.setKeys(QStringLiteral("u2"));
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Data);
    }

    void openPushesThePreviewAboveTheList()
    {
        Harness h;
        // The ids differ from the row numbers, so opening row 1 has to lead to assessment 12 and
        // not to assessment 1.
        h.repository->assessments = {sampleAssessment(4), sampleAssessment(12)};
        AssessmentsListViewModel vm;
        vm.attach(*h.container);
        h.settle();
        const auto router = h.container->read(routeProvider);
        QCOMPARE(router->currentLocation(), QStringLiteral("/assessments"));
        vm.open(1);
        QCOMPARE(router->currentLocation(), QStringLiteral("/assessment/12"));
        QCOMPARE(router->depth(), 2);
        // With two assessments the valid rows are 0 and 1. A tap outside that range is ignored and
        // pushes no page.
        vm.open(2); // no such row
        vm.open(-1);
        QCOMPARE(router->depth(), 2);
    }

    void theListGoesWithTheScreen()
    {
        Harness h;
        {
            AssessmentsListViewModel vm;
            vm.attach(*h.container);
            h.settle();
        }
        // The view model's going ends the last observation, but the list is released only when the
        // turn ends.
        Harness::endOfTurn();
        QVERIFY(!h.container->exists(assessmentsListControllerProvider));
    }
};

QTEST_GUILESS_MAIN(TestAssessmentsListViewModel)
#include "tst_assessments_list_view_model.moc"
