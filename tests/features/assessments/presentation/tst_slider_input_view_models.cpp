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

    // A clip under one second has no whole second to choose: it cannot be scored, so it fails like a video that
    // cannot be opened (the empty video stands in) and nothing can be chosen.
    void aVideoUnderASecondCannotBeScored()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        vm->videoSlider()->playerInitialized(900);
        QVERIFY(!vm->videoSlider()->ready());
        QVERIFY(vm->videoSlider()->failed());
        vm->videoSlider()->released(0.0);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);
        QVERIFY(!vm->confirmEnabled());
    }

    // Opened before its duration is known: the slider waits (neither ready nor failed) and follows the duration
    // when it arrives, and again when it changes.
    void aLateDurationIsFollowed()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        VideoSliderInputViewModel *slider = vm->videoSlider();
        QSignalSpy changes(slider, &VideoSliderInputViewModel::sliderChanged);
        slider->playerInitialized(0);
        QVERIFY(!slider->ready());
        QVERIFY(!slider->failed());
        slider->playerDurationChanged(8400);
        QVERIFY(slider->ready());
        QCOMPARE(slider->maximum(), 8.0);
        slider->moved(6.0);
        slider->playerDurationChanged(4200); // shorter after all: the handle stays on the video
        QCOMPARE(slider->maximum(), 4.0);
        QCOMPARE(slider->position(), 4);
        QVERIFY(changes.count() >= 3);
        slider->released(4.0);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->value, QStringLiteral("1.0"));
    }

    // A value chosen earlier (the same assessment's state outlives a visit while something holds it) must not
    // enable Confirm while this visit's video has failed.
    void aHeldChoiceWaitsForAScorableVideo()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        VideoSliderInputViewModel *slider = vm->videoSlider();
        slider->playerInitialized(10000);
        slider->released(5.0);
        QVERIFY(vm->confirmEnabled());
        QSignalSpy choice(vm.get(), &AssessmentConfirmViewModel::choiceChanged);
        slider->playerFailed();
        QVERIFY(stateOf(h, a).currentAvailableAssessmentValue); // still held
        QVERIFY(!vm->confirmEnabled());
        QVERIFY(choice.count() >= 1); // the button is told
        vm->confirm();
        QVERIFY(!stateOf(h, a).leftAvailableAssessmentValue);
        slider->playerInitialized(10000); // opened again
        QVERIFY(vm->confirmEnabled());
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
