// The inputs that choose one of the assessment's values by a tap: the drop-down and the multiple choice, their
// rows as a view reads them and the choices they hand to the taking, through the confirm screen.

#include "confirm_screen_harness.h"

#include "assessment_samples.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Each test opens the confirm screen on an assessment of three values, taps an input and reads the
// outcome from its rows, its chosen index or the state of the taking. The screen's view model
// hands out both inputs whatever the assessment's type, so a test can also tap the one that is not
// in use.
class TestValueChoiceInputViewModels : public QObject {
    Q_OBJECT

private slots:
    // The text does two jobs: it sets the sample's type and picks the input under test. The body
    // compares it with "Drop-down" exactly, and any other text takes the multiple choice.
    void rowsShowTheValuesAndTheChoice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("drop-down") << "Drop-down";
        QTest::newRow("multiple choice") << "Multiple Choice";
    }
    void rowsShowTheValuesAndTheChoice()
    {
        QFETCH(QString, type);
        Harness h;
        Assessment a = sampleAssessment(3, type);
        // Cleared before the screen opens, so the third row covers a value without a picture while
        // the second still has one.
        a.availableAssessmentValues[2].assessmentValueImage.reset();
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        // The two inputs are different classes, and a conditional expression does not look for
        // their common base by itself. Casting one arm lets the other convert to it.
        ValueChoiceInputViewModel *input = type == QLatin1String("Drop-down") ? static_cast<ValueChoiceInputViewModel *>(vm->dropDown())
                                                                             : vm->multipleChoice();
        ListModelBase &rows = *input->rows();
        // Stays attached for the rest of the test, so it also checks the signals the taps cause
        // and reports a broken model rule as a test failure.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows.count(), 3);
        QCOMPARE(roleData(rows, 0, "description").toString(), QStringLiteral("Value a"));
        QCOMPARE(roleData(rows, 1, "value").toString(), QStringLiteral("b"));
        QCOMPARE(roleData(rows, 1, "image").toString(), QStringLiteral("http://x/v31.png"));
        QCOMPARE(roleData(rows, 2, "image").toString(), QString()); // no picture
        QCOMPARE(input->chosenIndex(), -1);
        for (int row = 0; row < 3; ++row)
            QVERIFY(!roleData(rows, row, "chosen").toBool());

        // A choice changes the rows in place: a view keeps its delegates.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy chosenChanges(input, &ValueChoiceInputViewModel::chosenIndexChanged);
        input->tap(1);
        QCOMPARE(input->chosenIndex(), 1);
        QCOMPARE(chosenChanges.count(), 1);
        QVERIFY(roleData(rows, 1, "chosen").toBool());
        QVERIFY(!roleData(rows, 0, "chosen").toBool());
        // Nothing was chosen before, so one signal is enough for this tap. The next tap alters two
        // rows, 1 and 2, and its number of signals is left open.
        QCOMPARE(changes.count(), 1);
        input->tap(2);
        QVERIFY(roleData(rows, 2, "chosen").toBool());
        QVERIFY(!roleData(rows, 1, "chosen").toBool());
        QCOMPARE(resets.count() + removals.count(), 0);
        QCOMPARE(rows.count(), 3);
    }

    // The drop-down's rule: a tap on the chosen row, or on a row that does not exist, takes the
    // index back to -1 and empties the value in the taking, which also disables confirming.
    void dropDownOpensClosesAndWithdraws()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Drop-down"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        DropDownInputViewModel *dropDown = vm->dropDown();
        QCOMPARE(vm->inputKind(), AnswerInput::DropDown);
        dropDown->tap(1);
        QCOMPARE(dropDown->chosenIndex(), 1);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue, std::optional(a.availableAssessmentValues.at(1)));
        dropDown->tap(1);
        QCOMPARE(dropDown->chosenIndex(), -1);
        QVERIFY(!stateOf(h, a).currentAvailableAssessmentValue);
        QVERIFY(!vm->confirmEnabled());
        dropDown->tap(2);
        QCOMPARE(dropDown->chosenIndex(), 2);
        dropDown->tap(7); // no such panel: the choice is withdrawn
        QCOMPARE(dropDown->chosenIndex(), -1);
        // Chooses again after the withdrawal, so the foreign tap on row 0 has a choice it could
        // wrongly replace.
        dropDown->tap(2);
        vm->multipleChoice()->tap(0); // not this input's control
        QCOMPARE(dropDown->chosenIndex(), 2);
        QCOMPARE(vm->multipleChoice()->chosenIndex(), 2); // both show the one choice
    }

    // Unlike the drop-down, this input has no way back to -1 by tapping: a repeated tap leaves
    // index 1 and its value in place.
    void multipleChoiceKeepsItsChoiceOnASecondTap()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"));
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        MultipleChoiceInputViewModel *choices = vm->multipleChoice();
        choices->tap(1);
        choices->tap(1);
        QCOMPARE(choices->chosenIndex(), 1);
        QCOMPARE(stateOf(h, a).currentAvailableAssessmentValue, std::optional(a.availableAssessmentValues.at(1)));
        // The valid rows are 0 to 2, so 3 and -1 are the nearest indexes outside on either side.
        choices->tap(3); // no such button
        choices->tap(-1);
        QCOMPARE(choices->chosenIndex(), 1);
        vm->dropDown()->tap(1); // not this input's control
        QCOMPARE(choices->chosenIndex(), 1);
    }

    void aConfirmationClearsTheChoice()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        vm->multipleChoice()->tap(2);
        vm->confirm(); // the left side
        // The index and the row's flag are read separately, as a view may bind to either: an index
        // back at -1 with row 2 still marked would show a stale choice.
        QCOMPARE(vm->multipleChoice()->chosenIndex(), -1);
        QVERIFY(!roleData(*vm->multipleChoice()->rows(), 2, "chosen").toBool());
    }
};

QTEST_GUILESS_MAIN(TestValueChoiceInputViewModels)
#include "tst_value_choice_input_view_models.moc"
