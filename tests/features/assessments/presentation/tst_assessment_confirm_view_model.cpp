// The confirm screen's view model: the question, the inputs, the dialogs and where they lead, with a real router
// and the fake repository on the virtual clock.

#include "fake_assessments_repository.h"

#include "assessment_confirm_controller.h"
#include "assessment_confirm_view_model.h"
#include "assessment_samples.h"
#include "method_channel_service.h"
#include "route_provider.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

Q_DECLARE_METATYPE(kinu::InitialAssessmentsConfirm)

namespace {

const QString kConfirm = QStringLiteral("/assessment-confirm-screen");

// Pushes `below` and then the confirm screen with `input`, and gives a view model that page's route.
std::unique_ptr<AssessmentConfirmViewModel> openConfirm(Harness &h, const QStringList &below, const InitialAssessmentsConfirm &input)
{
    const auto router = h.container->read(routeProvider);
    for (const QString &location : below)
        router->push(location);
    router->push(kConfirm, std::any(input));
    auto vm = std::make_unique<AssessmentConfirmViewModel>();
    vm->attach(*h.container);
    vm->setPageKey(int(router->pages().last().key));
    return vm;
}

const QColor kHighlight(0x11, 0x22, 0x33);

// A question line written with its styled pieces in brackets, as the markup the screen draws in kHighlight.
QString styled(QString bracketed)
{
    return bracketed.replace('[', QStringLiteral("<font color=\"#ff112233\">")).replace(']', QStringLiteral("</font>"));
}

QStringList locations(const Router &router)
{
    QStringList list;
    for (const Page &page : router.pages())
        list << page.location;
    return list;
}

AssessmentConfirmState stateOf(Harness &h, const Assessment &a) { return h.container->read(assessmentConfirmControllerProvider(a)); }

// The value of the role named `role` in row `row`, as a view reads it.
QVariant roleData(const QAbstractItemModel &model, int row, const QByteArray &role)
{
    return model.data(model.index(row, 0), model.roleNames().key(role, -1));
}

} // namespace

class TestAssessmentConfirmViewModel : public QObject {
    Q_OBJECT

private slots:
    void withoutItsRecordTheScreenSaysSo()
    {
        Harness h;
        const auto router = h.container->read(routeProvider);
        router->push(kConfirm);
        AssessmentConfirmViewModel vm;
        vm.attach(*h.container);
        vm.setPageKey(int(router->pages().last().key));
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QVERIFY(!vm.errorMessage().isEmpty());
        QVERIFY(!vm.confirmEnabled());
        vm.confirm();
        vm.multipleChoiceTapped(0);
        QCOMPARE(vm.dialog(), AssessmentConfirmViewModel::NoDialog);
    }

    void questionAndDirections_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("bilateral");
        QTest::addColumn<QString>("directions");
        QTest::addColumn<QString>("expectedQuestion");
        QTest::addColumn<QString>("expectedDirections");
        QTest::newRow("no question: the label") << "" << false << "" << "Assessment 3" << "Description 3";
        QTest::newRow("bilateral appends the side") << "Reach forward" << true << "Hold it" << "Reach forward[ Left] Side" << "Hold it";
        QTest::newRow("one-sided without mark") << "Reach forward" << false << "" << "Reach forward" << "Description 3";
        QTest::newRow("the mark takes the side") << "Balance on your {side} leg" << false << "" << "Balance on your [ Left] Side leg"
                                                 << "Description 3";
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
        a.assessmentQuestion = question;
        a.answeringDirections = directions;
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        vm->setQuestionHighlight(kHighlight);
        QCOMPARE(vm->status(), ScreenViewModel::Data);
        QCOMPARE(vm->questionMarkup(), styled(expectedQuestion));
        QCOMPARE(vm->directions(), expectedDirections);
        QCOMPARE(vm->label(), QStringLiteral("Assessment 3"));
        QCOMPARE(vm->inputKind(), AnswerInput::MultipleChoice);
    }

    void theQuestionLineFollowsTheSideAndTheHighlight()
    {
        Harness h;
        Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        a.assessmentQuestion = QStringLiteral("Reach forward");
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QSignalSpy markupChanges(vm.get(), &AssessmentConfirmViewModel::questionMarkupChanged);
        vm->setQuestionHighlight(kHighlight);
        QCOMPARE(markupChanges.count(), 1);
        vm->setQuestionHighlight(kHighlight);
        QCOMPARE(markupChanges.count(), 1);

        vm->multipleChoiceTapped(0);
        vm->confirm(); // the left side is confirmed
        QVERIFY(markupChanges.count() > 1);
        QCOMPARE(vm->sideWord(), QStringLiteral("Right"));
        QCOMPARE(vm->questionMarkup(), styled("Reach forward[ Right] Side"));

        vm->setQuestionHighlight(QColor(0x44, 0x55, 0x66));
        QCOMPARE(vm->questionMarkup(), QStringLiteral("Reach forward<font color=\"#ff445566\"> Right</font> Side"));
    }

    void bilateralFlowThroughTheDialogs()
    {
        Harness h;
        Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        a.assessmentQuestion = QStringLiteral("Reach forward");
        auto vm = openConfirm(h, {"/assessment/3"}, InitialAssessmentsConfirm{a, {}, {}});
        vm->setQuestionHighlight(kHighlight);

        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!vm->confirmEnabled());
        vm->multipleChoiceTapped(0);
        QVERIFY(vm->confirmEnabled());
        QCOMPARE(vm->chosenIndex(), 0);
        QVERIFY(vm->valueRows().at(0).chosen);
        vm->confirm();
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::SidesDialog);
        QCOMPARE(vm->dialogTitle(), QStringLiteral("Assessment 3"));
        QCOMPARE(vm->dialogStatusLine(), QStringLiteral("Switch sides"));
        QCOMPARE(vm->dialogPrimaryLabel(), QStringLiteral("Go ahead"));
        QCOMPARE(vm->dialogSecondaryLabel(), QStringLiteral("Go back"));
        QCOMPARE(vm->dialogVideo(), QStringLiteral("http://x/a3.mp4"));
        QCOMPARE(vm->questionMarkup(), styled("Reach forward[ Right] Side"));
        QVERIFY(!vm->confirmEnabled());

        vm->dialogSecondary(); // "Go back": answer the left side again
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::NoDialog);
        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!stateOf(h, a).leftAvailableAssessmentValue);

        vm->multipleChoiceTapped(2);
        vm->confirm();
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::SidesDialog);
        vm->dialogPrimary(); // "Go ahead": stay for the right side
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::NoDialog);
        QCOMPARE(vm->sideWord(), QStringLiteral("Right"));
        QCOMPARE(stateOf(h, a).leftAvailableAssessmentValue->value, QStringLiteral("c"));

        vm->multipleChoiceTapped(1);
        vm->confirm();
        QVERIFY(vm->confirmBusy());
        QVERIFY(!vm->confirmEnabled());
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::NoDialog);
        h.settle();
        QCOMPARE(h.repository->submissions, (QList<Submission>{{"u1", 3, "c", QString("b"), true}}));
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::CompletionDialog);
        QCOMPARE(vm->dialogStatusLine(), QStringLiteral("Complete"));
        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!vm->confirmEnabled() && !vm->confirmBusy());
    }

    void completionDialog_data()
    {
        QTest::addColumn<QString>("startingPage");
        QTest::addColumn<bool>("withPrimary"); // the assessment taken is the first of three sub-assessments
        QTest::addColumn<bool>("lastPart");    // ... or the last of them
        QTest::addColumn<bool>("withNext");
        QTest::addColumn<bool>("expectedPrimary");
        QTest::addColumn<QString>("expectedPrimaryLabel");
        QTest::addColumn<QString>("expectedSecondaryLabel");
        QTest::newRow("one-sided with a next assessment") << "assessments" << false << false << true << true << "Do another assessment" << "SEE ALL";
        QTest::newRow("nothing follows") << "assessments" << false << false << false << false << "Do another assessment" << "SEE ALL";
        QTest::newRow("a next part") << "directory" << true << false << true << true << "Next assessment" << "SEE ALL";
        QTest::newRow("last part with a next assessment") << "assessments" << true << true << true << true << "Do another assessment"
                                                          << "SEE ALL";
        QTest::newRow("last part, nothing follows") << "assessments" << true << true << false << false << "Do another assessment" << "SEE ALL";
        QTest::newRow("started on one assessment") << "assessment" << true << true << false << false << "Do another assessment" << "GO BACK";
    }
    void completionDialog()
    {
        QFETCH(QString, startingPage);
        QFETCH(bool, withPrimary);
        QFETCH(bool, lastPart);
        QFETCH(bool, withNext);
        QFETCH(bool, expectedPrimary);
        QFETCH(QString, expectedPrimaryLabel);
        QFETCH(QString, expectedSecondaryLabel);
        Harness h(startingPage, 5);
        const Assessment primary = samplePrimary(5, {{53, 3}, {51, 1}, {52, 2}});
        InitialAssessmentsConfirm input{sampleAssessment(8), {}, {}};
        if (withPrimary)
            input = InitialAssessmentsConfirm{primary.subAssessments.at(lastPart ? 0 : 1), primary, {}};
        if (withNext)
            input.nextAssessment = sampleAssessment(9);
        auto vm = openConfirm(h, {}, input);
        vm->multipleChoiceTapped(0);
        vm->confirm();
        h.settle();
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::CompletionDialog);
        QCOMPARE(vm->dialogHasPrimary(), expectedPrimary);
        QCOMPARE(vm->dialogPrimaryLabel(), expectedPrimaryLabel);
        QCOMPARE(vm->dialogSecondaryLabel(), expectedSecondaryLabel);
    }

    void nextPartReplacesTheConfirmScreen()
    {
        Harness h;
        const Assessment primary = samplePrimary(5, {{52, 2}, {51, 1}, {53, 3}});
        const InitialAssessmentsConfirm input{primary.subAssessments.at(1), primary, sampleAssessment(9)};
        auto vm = openConfirm(h, {"/assessment/5"}, input);
        vm->multipleChoiceTapped(0);
        vm->confirm();
        h.settle();
        vm->dialogPrimary();
        const auto router = h.container->read(routeProvider);
        QCOMPARE(locations(*router), (QStringList{"/assessments", "/assessment/5", kConfirm}));
        const auto *next = std::any_cast<InitialAssessmentsConfirm>(&router->pages().last().extra);
        QVERIFY(next);
        QCOMPARE(*next, (InitialAssessmentsConfirm{primary.subAssessments.at(0), primary, sampleAssessment(9)}));
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::NoDialog);
    }

    void aPartNotFoundInItsPrimaryIsFollowedByTheFirst()
    {
        Harness h;
        const Assessment primary = samplePrimary(5, {{52, 2}, {51, 1}});
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{sampleAssessment(77), primary, {}});
        vm->multipleChoiceTapped(0);
        vm->confirm();
        h.settle();
        QCOMPARE(vm->dialogPrimaryLabel(), QStringLiteral("Next assessment"));
        vm->dialogPrimary();
        const auto router = h.container->read(routeProvider);
        QCOMPARE(std::any_cast<InitialAssessmentsConfirm>(&router->pages().last().extra)->assessment.id, 51);
    }

    void doAnotherAssessmentReplacesWithItsPreview()
    {
        Harness h;
        auto vm = openConfirm(h, {"/assessment/8"}, InitialAssessmentsConfirm{sampleAssessment(8), {}, sampleAssessment(9)});
        vm->multipleChoiceTapped(0);
        vm->confirm();
        h.settle();
        vm->dialogPrimary();
        QCOMPARE(locations(*h.container->read(routeProvider)), (QStringList{"/assessments", "/assessment/8", "/assessment/9"}));
    }

    void seeAllReturnsToTheList()
    {
        Harness h(QStringLiteral("directory"));
        auto vm = openConfirm(h, {"/assessments", "/assessment/8"}, InitialAssessmentsConfirm{sampleAssessment(8), {}, {}});
        vm->multipleChoiceTapped(0);
        vm->confirm();
        h.settle();
        vm->dialogSecondary();
        QCOMPARE(locations(*h.container->read(routeProvider)), (QStringList{"/", "/assessments"}));
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::NoDialog);
    }

    void goBackLeavesTheModuleWhenStartedOnOneAssessment()
    {
        Harness h(QStringLiteral("assessment"), 8);
        QSignalSpy closes(h.container->read(methodChannelProvider).get(), &MethodChannel::closeRequested);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{sampleAssessment(8), {}, {}});
        vm->multipleChoiceTapped(0);
        vm->confirm();
        h.settle();
        QVERIFY(!vm->dialogHasPrimary());
        vm->dialogSecondary();
        QCOMPARE(locations(*h.container->read(routeProvider)), (QStringList{"/assessment/8"}));
        QCOMPARE(closes.count(), 1);
    }

    void aFailedSubmissionShowsItsMessage()
    {
        Harness h;
        h.repository->failures.insert(QStringLiteral("submitAssessmentValue"), QStringLiteral("Error submitAssessmentValue "));
        const Assessment a = sampleAssessment(8);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        vm->multipleChoiceTapped(1);
        vm->confirm();
        h.settle();
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::ErrorDialog);
        QCOMPARE(vm->dialogMessage(), QStringLiteral("Error submitAssessmentValue "));
        vm->closeErrorDialog();
        QCOMPARE(vm->dialog(), AssessmentConfirmViewModel::NoDialog);
        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!vm->confirmEnabled());
    }

    void theHoldersStateOnEntryOpensNoDialog()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        {
            auto first = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
            first->multipleChoiceTapped(0);
            first->confirm();
            QCOMPARE(first->dialog(), AssessmentConfirmViewModel::SidesDialog);
            h.container->read(routeProvider)->pop();
        }
        auto again = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(again->dialog(), AssessmentConfirmViewModel::NoDialog);
        QCOMPARE(again->sideWord(), QStringLiteral("Right")); // the holder kept the left side
    }

    void valueRowsShowTheValuesAndTheChoice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("drop-down") << "Drop-down";
        QTest::newRow("multiple choice") << "Multiple Choice";
    }
    void valueRowsShowTheValuesAndTheChoice()
    {
        QFETCH(QString, type);
        Harness h;
        Assessment a = sampleAssessment(3, type);
        a.availableAssessmentValues[2].assessmentValueImage.reset();
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        ListModelBase &rows = *vm->values();
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows.count(), 3);
        QCOMPARE(roleData(rows, 0, "description").toString(), QStringLiteral("Value a"));
        QCOMPARE(roleData(rows, 1, "value").toString(), QStringLiteral("b"));
        QCOMPARE(roleData(rows, 1, "image").toString(), QStringLiteral("http://x/v31.png"));
        QCOMPARE(roleData(rows, 2, "image").toString(), QString()); // no picture
        for (int row = 0; row < 3; ++row)
            QVERIFY(!roleData(rows, row, "chosen").toBool());

        // A choice changes the rows in place: a view keeps its delegates.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        if (type == QLatin1String("Drop-down"))
            vm->dropDownTapped(1);
        else
            vm->multipleChoiceTapped(1);
        QCOMPARE(vm->chosenIndex(), 1);
        QVERIFY(roleData(rows, 1, "chosen").toBool());
        QVERIFY(!roleData(rows, 0, "chosen").toBool());
        QCOMPARE(changes.count(), 1);
        if (type == QLatin1String("Drop-down"))
            vm->dropDownTapped(2);
        else
            vm->multipleChoiceTapped(2);
        QVERIFY(roleData(rows, 2, "chosen").toBool());
        QVERIFY(!roleData(rows, 1, "chosen").toBool());
        QCOMPARE(resets.count() + removals.count(), 0);
        QCOMPARE(rows.count(), 3);
    }

    void videoSlider()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Video-Slider"), true);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(vm->inputKind(), AnswerInput::VideoSlider);
        QVERIFY(vm->videoSliderHasVideo());
        QVERIFY(!vm->videoSliderReady());
        QCOMPARE(vm->videoSliderMaximum(), 1.0);
        QCOMPARE(vm->playBackTime(), -1);
        vm->videoSliderReleased(1.0); // not initialised: nothing to choose
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);

        vm->videoInitialized(12900);
        QCOMPARE(vm->videoSliderMaximum(), 12.0);
        QCOMPARE(vm->playBackTime(), 0);
        QSignalSpy seeks(vm.get(), &AssessmentConfirmViewModel::seekVideo);
        vm->videoSliderMoved(5.7);
        QCOMPARE(vm->playBackTime(), 5);
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(seeks.first().first().toLongLong(), 5000);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue); // moving chooses nothing
        vm->videoSliderReleased(5.0);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->value, QStringLiteral("0.4"));
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->id, 0);

        vm->confirm(); // the left side is confirmed: the handle returns to the start
        QCOMPARE(vm->playBackTime(), 0);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);
        vm->videoSliderReleased(12.0);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue->value, QStringLiteral("1.0"));

        vm->videoFailed();
        QVERIFY(vm->videoSliderFailed());
        QVERIFY(!vm->videoSliderReady());
    }

    void discreteSlider()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Discrete slider"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(vm->inputKind(), AnswerInput::DiscreteSlider);
        QVERIFY(!vm->discreteEmpty());
        QCOMPARE(vm->discreteMaximum(), 2);
        QCOMPARE(vm->discreteImage(), QStringLiteral("http://x/v30.png"));
        QVERIFY(!vm->confirmEnabled()); // the start position is no choice
        vm->discreteSliderReleased(1.0);
        QCOMPARE(vm->discreteImage(), QStringLiteral("http://x/v31.png"));
        const auto chosen = stateOf(h, a).currentAvailableAssessmentValue;
        QCOMPARE(chosen->value, QStringLiteral("b"));
        QCOMPARE(chosen->id, 0);
        QCOMPARE(chosen->description, QString());
        vm->confirm();
        h.settle(); // submitted: the handle returns to the start
        QCOMPARE(vm->discretePosition(), 0.0);

        Assessment empty = a.copyWith(&Assessment::availableAssessmentValues, QList<AvailableAssessmentValue>{});
        auto emptyVm = openConfirm(h, {}, InitialAssessmentsConfirm{empty, {}, {}});
        QVERIFY(emptyVm->discreteEmpty());
        emptyVm->discreteSliderReleased(0.0);
        QVERIFY(!emptyVm->confirmEnabled());
    }

    void dropDownOpensClosesAndWithdraws()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Drop-down"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(vm->inputKind(), AnswerInput::DropDown);
        vm->dropDownTapped(1);
        QCOMPARE(vm->chosenIndex(), 1);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue, std::optional(a.availableAssessmentValues.at(1)));
        vm->dropDownTapped(1);
        QCOMPARE(vm->chosenIndex(), -1);
        QVERIFY(!vm->confirmEnabled());
        vm->dropDownTapped(2);
        QCOMPARE(vm->chosenIndex(), 2);
        vm->multipleChoiceTapped(0); // not this input's control
        QCOMPARE(vm->chosenIndex(), 2);
    }

    void anUnknownTypeCannotBeConfirmed()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("multiple choice"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(vm->inputKind(), AnswerInput::Undefined);
        vm->multipleChoiceTapped(0);
        vm->dropDownTapped(0);
        vm->discreteSliderReleased(1);
        QVERIFY(!vm->confirmEnabled());
    }
};

QTEST_GUILESS_MAIN(TestAssessmentConfirmViewModel)
#include "tst_assessment_confirm_view_model.moc"
