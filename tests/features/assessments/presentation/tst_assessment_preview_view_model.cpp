// The preview screen's view model: what it shows and what "Input score" hands on, with a real router.

#include "fake_assessments_repository.h"

#include "assessment_preview_view_model.h"
#include "assessment_samples.h"
#include "route_provider.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Drives the view model against a fake repository and the container's own router: data goes in
// through the repository, settling the harness lets the load finish, and results are read from the
// view model or from the router's last page. Each test builds its own harness, so no state passes
// between them. The assessment id arrives either by direct setting, before or after attaching, or
// through a page key set before attaching.
class TestAssessmentPreviewViewModel : public QObject {
    Q_OBJECT

private slots:
    void showsTheFirstSubAssessmentAndHandsItOn()
    {
        Harness h;
        // Each pair is a part's id and its order. Part 52 has order 1, so it is the one shown
        // although 51 is listed first.
        const Assessment primary = samplePrimary(5, {{51, 3}, {52, 1}, {53, 2}});
        h.repository->assessments = {primary};
        AssessmentPreviewViewModel vm;
        vm.setAssessmentId(5);
        vm.attach(*h.container);
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(vm.label(), QStringLiteral("Assessment 52"));
        QCOMPARE(vm.video(), QStringLiteral("http://x/a52.mp4"));
        QCOMPARE(vm.cues(), (QStringList{"Cue one of 52", "Cue two"}));

        const auto router = h.container->read(routeProvider);
        vm.inputScore();
        QCOMPARE(router->currentLocation(), QStringLiteral("/assessment-confirm-screen"));
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
        // check below must come before any dereference.
        const auto *handed = std::any_cast<InitialAssessmentsConfirm>(&router->pages().last().extra);
        QVERIFY(handed);
        QCOMPARE(handed->assessment.id, 52);
        QCOMPARE(handed->primaryAssessment, std::optional<Assessment>(primary));
        QVERIFY(!handed->nextAssessment);
    }

    void anErrorIsShownWithItsText()
    {
        Harness h;
        h.repository->failures.insert(QStringLiteral("getAssessment"), QStringLiteral("Error getAssessment"));
        AssessmentPreviewViewModel vm;
        vm.attach(*h.container);
        vm.setAssessmentId(9);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), QStringLiteral("Error getAssessment"));
        const auto router = h.container->read(routeProvider);
        vm.inputScore(); // nothing to hand on
        QCOMPARE(router->depth(), 1);
    }

    // The id comes from the page's path, whole, even when it does not fit 32 bits: the screen asks for that
    // assessment (and shows the backend's answer) instead of "page not found".
    void takesTheIdFromItsPage_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("small") << qint64(5);
        // This is 2^32 + 5. Cut to 32 bits it would become 5, the one id the repository holds, and
        // the screen would wrongly show data instead of an error.
        QTest::newRow("ten digits") << qint64(4294967301);
    }
    void takesTheIdFromItsPage()
    {
        QFETCH(qint64, id);
        Harness h;
        h.repository->assessments = {sampleAssessment(5)};
        const auto router = h.container->read(routeProvider);
        router->push(QStringLiteral("/assessment/%1").arg(id));
        QCOMPARE(router->pages().last().routeName, QStringLiteral("assessment"));
        AssessmentPreviewViewModel vm;
        vm.setPageKey(int(router->pages().last().key));
        vm.attach(*h.container);
        QCOMPARE(vm.assessmentId(), id);
        h.settle();
        QCOMPARE(vm.status(), id == 5 ? ScreenViewModel::Data : ScreenViewModel::Error);
    }
};

QTEST_GUILESS_MAIN(TestAssessmentPreviewViewModel)
#include "tst_assessment_preview_view_model.moc"
