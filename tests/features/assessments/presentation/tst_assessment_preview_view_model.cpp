// The preview screen's view model: what it shows and what "Input score" hands on, with a real router.

#include "fake_assessments_repository.h" // first: see assessment_family_keys.h

#include "assessment_preview_view_model.h"
#include "assessment_samples.h"
#include "route_provider.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

class TestAssessmentPreviewViewModel : public QObject {
    Q_OBJECT

private slots:
    void showsTheFirstSubAssessmentAndHandsItOn()
    {
        Harness h;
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
};

QTEST_GUILESS_MAIN(TestAssessmentPreviewViewModel)
#include "tst_assessment_preview_view_model.moc"
