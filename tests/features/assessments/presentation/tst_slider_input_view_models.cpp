// The slider inputs: the video slider, scrubbing a video and choosing a fraction of it, and the discrete slider
// over the assessment's values, with the handles returning to the start when the taking's state says so.

#include "confirm_screen_harness.h"

#include "assessment_samples.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

class TestSliderInputViewModels : public QObject {
    Q_OBJECT

private slots:
    void videoSlider()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"), true);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        VideoSliderInputViewModel *slider = vm->videoSlider();
        QCOMPARE(vm->inputKind(), AnswerInput::VideoSlider);
        QVERIFY(slider->hasVideo());
        QCOMPARE(slider->video(), QStringLiteral("http://x/a3.mp4"));
        QVERIFY(!slider->ready());
        QCOMPARE(slider->maximum(), 1.0);
        QCOMPARE(slider->position(), 0);
        QSignalSpy seeks(slider, &VideoSliderInputViewModel::seekRequested);
        slider->moved(3.0); // not initialised: nothing to seek
        slider->released(1.0); // ... nor to choose
        QCOMPARE(seeks.count(), 0);
        QCOMPARE(slider->position(), 0);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);

        slider->playerInitialized(12900);
        QVERIFY(slider->ready());
        QCOMPARE(slider->maximum(), 12.0);
        QCOMPARE(slider->position(), 0);
        slider->moved(5.7);
        QCOMPARE(slider->position(), 5);
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(seeks.first().first().toLongLong(), 5000);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue); // moving chooses nothing
        slider->released(5.0);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->value, QStringLiteral("0.4"));
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->id, 0);
        slider->moved(30.0); // past the end: the last second
        QCOMPARE(slider->position(), 12);
        slider->playerPositionChanged(7400);
        QCOMPARE(slider->position(), 7);

        vm->confirm(); // the left side is confirmed: the handle returns to the start
        QCOMPARE(slider->position(), 0);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);
        slider->released(12.0);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->value, QStringLiteral("1.0"));

        slider->playerFailed();
        QVERIFY(slider->failed());
        QVERIFY(!slider->ready());
        QCOMPARE(slider->position(), 0);
        slider->playerPositionChanged(3000); // a failed video has no position to show
        QCOMPARE(slider->position(), 0);
    }

    void videoSliderWithoutAVideo()
    {
        Harness h;
        Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"));
        a.assessmentVideo.clear();
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QVERIFY(!vm->videoSlider()->hasVideo());
    }

    void aVideoUnderASecondChoosesNothing()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        vm->videoSlider()->playerInitialized(900);
        QVERIFY(vm->videoSlider()->ready());
        vm->videoSlider()->released(0.0);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);
    }

    void discreteSlider()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Discrete slider"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        DiscreteSliderInputViewModel *slider = vm->discreteSlider();
        QCOMPARE(vm->inputKind(), AnswerInput::DiscreteSlider);
        QVERIFY(!slider->empty());
        QCOMPARE(slider->maximum(), 2);
        QCOMPARE(slider->image(), QStringLiteral("http://x/v30.png"));
        QVERIFY(!vm->confirmEnabled()); // the start position is no choice
        slider->released(1.0);
        QCOMPARE(slider->image(), QStringLiteral("http://x/v31.png"));
        const auto chosen = stateOf(h, a).currentAvailableAssessmentValue;
        QCOMPARE(chosen->value, QStringLiteral("b"));
        QCOMPARE(chosen->id, 0);
        QCOMPARE(chosen->description, QString());
        slider->released(9.0); // past the end: held on the last value
        QCOMPARE(slider->position(), 2.0);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->value, QStringLiteral("c"));
        vm->confirm();
        h.settle(); // submitted: the handle returns to the start
        QCOMPARE(slider->position(), 0.0);
        QCOMPARE(slider->image(), QStringLiteral("http://x/v30.png"));

        Assessment empty = a.copyWith(&Assessment::availableAssessmentValues, QList<AvailableAssessmentValue>{});
        auto emptyVm = openConfirm(h, {}, InitialAssessmentsConfirm{empty, {}, {}});
        QVERIFY(emptyVm->discreteSlider()->empty());
        QCOMPARE(emptyVm->discreteSlider()->maximum(), 0);
        QCOMPARE(emptyVm->discreteSlider()->image(), QString());
        emptyVm->discreteSlider()->released(0.0);
        QVERIFY(!emptyVm->confirmEnabled());
    }
};

QTEST_GUILESS_MAIN(TestSliderInputViewModels)
#include "tst_slider_input_view_models.moc"
