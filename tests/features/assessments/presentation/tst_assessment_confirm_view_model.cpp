// The confirm screen's view model as a whole: what it shows of the assessment, the question line, the
// "Confirm" button, and how its inputs follow the assessment's type. The dialogs and each answer input have their
// own tests.

#include "confirm_screen_harness.h"

#include "assessment_samples.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Plays the screen's part against the confirm view model: taps, slider releases and `confirm` go
// in, and texts, flags and change signals are read back. Choices made on the child inputs end up
// in the confirm holder, which `stateOf` reads when a test must see behind the view model.
// `openConfirm` supplies a view model already opened on an assessment; the first test assembles
// one by hand, because it needs a page that carries none. This colour has to be set before markup
// is compared, since it is written into the markup itself.
const QColor kHighlight(0x11, 0x22, 0x33);

// A question line written with its styled pieces in brackets, as the markup the screen draws in kHighlight.
QString styled(QString bracketed)
{
    // The colour is written with its alpha first, so "[ Left]" becomes a font element coloured
    // #ff112233 around " Left". Brackets in an expected text are therefore reserved for styled
    // pieces.
    return bracketed.replace('[', QStringLiteral("<font color=\"#ff112233\">")).replace(']', QStringLiteral("</font>"));
}

} // namespace

class TestAssessmentConfirmViewModel : public QObject {
    Q_OBJECT

private slots:
    void withoutItsRecordTheScreenSaysSo()
    {
        Harness h;
        const auto router = h.container->read(routeProvider);
        // The page is pushed without an assessment, so it exists in the router but has nothing to
        // show.
        router->push(kConfirm);
        AssessmentConfirmViewModel vm;
        vm.attach(*h.container);
        // The key of the page just pushed ties the view model to that page.
        vm.setPageKey(int(router->pages().last().key));
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QVERIFY(!vm.errorMessage().isEmpty());
        QVERIFY(!vm.confirmEnabled());
        QCOMPARE(vm.inputKind(), AnswerInput::Undefined);
        QCOMPARE(vm.questionMarkup(), QString());
        // The actions stay callable in the error state and must do nothing: no dialog opens and
        // the inputs remain empty.
        vm.confirm();
        vm.multipleChoice()->tap(0);
        QCOMPARE(vm.dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(vm.multipleChoice()->rows()->rowCount(), 0);
        QVERIFY(vm.discreteSlider()->empty());
        QVERIFY(!vm.videoSlider()->hasVideo());
    }

    void questionAndDirections_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("bilateral");
        QTest::addColumn<QString>("directions");
        QTest::addColumn<QString>("expectedQuestion");
        QTest::addColumn<QString>("expectedDirections");
        // Two fallbacks at once: an empty question shows the label, and empty directions show the
        // description.
        QTest::newRow("no question: the label") << "" << false << "" << "Assessment 3" << "Description 3";
        // Without a mark, a bilateral question gets the side at its end: "Reach forward" + " Left"
        // + " Side", with only the middle piece styled.
        QTest::newRow("bilateral appends the side") << "Reach forward" << true << "Hold it" << "Reach forward[ Left] Side" << "Hold it";
        QTest::newRow("one-sided without mark") << "Reach forward" << false << "" << "Reach forward" << "Description 3";
        // The mark is replaced even when the assessment is one-sided. The styled piece brings its
        // own leading space, so two spaces stand before "Left".
        QTest::newRow("the mark takes the side") << "Balance on your {side} leg" << false << "" << "Balance on your [ Left] Side leg"
                                                 << "Description 3";
        // The question's own characters are escaped, while the font tags added around the side are
        // not.
        QTest::newRow("markup characters stay text") << "Knee <90 & {side}" << false << "" << "Knee &lt;90 &amp; [ Left] Side"
                                                     << "Description 3";
    }
    void questionAndDirections()
    {
        QFETCH(QString, question);
        QFETCH(bool, bilateral);
        QFETCH(QString, directions);
        QFETCH(QString, expectedQuestion);
        QFETCH(QString, expectedDirections);
        Harness h;
        Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), bilateral);
        // The sample's texts are overwritten even with empty ones, so that the fallback rows
        // really reach the view model empty.
        a.assessmentQuestion = question;
        a.answeringDirections = directions;
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        vm->setQuestionHighlight(kHighlight);
        QCOMPARE(vm->status(), ScreenViewModel::Data);
        QCOMPARE(vm->questionMarkup(), styled(expectedQuestion));
        QCOMPARE(vm->directions(), expectedDirections);
        QCOMPARE(vm->label(), QStringLiteral("Assessment 3"));
        QCOMPARE(vm->video(), QStringLiteral("http://x/a3.mp4"));
        QCOMPARE(vm->inputKind(), AnswerInput::MultipleChoice);
    }

    void theQuestionLineFollowsTheSideAndTheHighlight()
    {
        Harness h;
        Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        a.assessmentQuestion = QStringLiteral("Reach forward");
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        // The spy starts after opening, so signals from building the screen are not counted.
        QSignalSpy markupChanges(vm.get(), &AssessmentConfirmViewModel::questionMarkupChanged);
        vm->setQuestionHighlight(kHighlight);
        QCOMPARE(markupChanges.count(), 1);
        // Setting the same colour again must stay silent.
        vm->setQuestionHighlight(kHighlight);
        QCOMPARE(markupChanges.count(), 1);

        vm->multipleChoice()->tap(0);
        vm->confirm(); // the left side is confirmed
        // The test only asks for further signals, leaving open how many the tap and the
        // confirmation cause.
        QVERIFY(markupChanges.count() > 1);
        QCOMPARE(vm->sideWord(), QStringLiteral("Right"));
        QCOMPARE(vm->questionMarkup(), styled("Reach forward[ Right] Side"));

        // The new colour applies to the line as it now stands, with "Right". The markup is spelled
        // out because `styled` knows only kHighlight.
        vm->setQuestionHighlight(QColor(0x44, 0x55, 0x66));
        QCOMPARE(vm->questionMarkup(), QStringLiteral("Reach forward<font color=\"#ff445566\"> Right</font> Side"));
    }

    void confirmIsEnabledByAChoiceAndBusyWhileSubmitting()
    {
        Harness h;
        const Assessment a = sampleAssessment(8);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QVERIFY(!vm->confirmEnabled() && !vm->confirmBusy());
        vm->confirm(); // nothing chosen: nothing confirmed
        QVERIFY(!stateOf(h, a).leftAvailableAssessmentValue);
        vm->multipleChoice()->tap(1);
        QVERIFY(vm->confirmEnabled());
        // The sample is one-sided, so this sends at once and the button stays busy until the clock
        // is settled.
        vm->confirm();
        QVERIFY(vm->confirmBusy());
        QVERIFY(!vm->confirmEnabled());
        h.settle();
        QCOMPARE(h.repository->submissions.size(), 1);
        // The answer cleared the choice, so the button is idle but disabled until the next tap.
        QVERIFY(!vm->confirmEnabled() && !vm->confirmBusy());
    }

    void eachTypeGetsItsInput_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<AnswerInput::Kind>("expected");
        QTest::newRow("drop-down") << "Drop-down" << AnswerInput::DropDown;
        QTest::newRow("video slider") << "Video-Slider" << AnswerInput::VideoSlider;
        QTest::newRow("multiple choice") << "Multiple Choice" << AnswerInput::MultipleChoice;
        QTest::newRow("discrete slider") << "Discrete slider" << AnswerInput::DiscreteSlider;
        // Differs from the known type only in letter case, which is enough to leave it without an
        // input.
        QTest::newRow("unknown") << "multiple choice" << AnswerInput::Undefined;
    }
    void eachTypeGetsItsInput()
    {
        QFETCH(QString, type);
        QFETCH(AnswerInput::Kind, expected);
        Harness h;
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{sampleAssessment(3, type), {}, {}});
        QCOMPARE(vm->inputKind(), expected);
    }

    void anUnknownTypeCannotBeConfirmed()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("multiple choice"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(vm->inputKind(), AnswerInput::Undefined);
        // The child inputs exist whatever the type, so each is driven directly to show that none
        // of them can put a choice into the holder.
        vm->multipleChoice()->tap(0);
        vm->dropDown()->tap(0);
        vm->discreteSlider()->released(1);
        // Gives the slider a 12 s video first, so the release at 6 is not ignored merely for lack
        // of a length.
        vm->videoSlider()->playerInitialized(12000);
        vm->videoSlider()->released(6);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);
        QVERIFY(!vm->confirmEnabled());
    }
};

QTEST_GUILESS_MAIN(TestAssessmentConfirmViewModel)
#include "tst_assessment_confirm_view_model.moc"
