// The decisions of the answer inputs: which input a type gets, and the value each input chooses.

#include "answer_inputs.h"

#include "assessment_samples.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace kinu::answer_inputs;

// Feeds plain values to the free functions behind the answer inputs and compares what they return,
// with no screen, container or clock involved. Each slot ending in `_data` fills a table, and Qt
// Test runs the slot of the same name once per row. Only the drop-down has no table, because each
// of its taps depends on the choice the tap before it left. The tests share no state, so rows can
// be added or reordered freely.
class TestAnswerInputs : public QObject {
    Q_OBJECT

private slots:
    void inputKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<AnswerInput::Kind>("expected");
        QTest::newRow("drop-down") << "Drop-down" << AnswerInput::DropDown;
        QTest::newRow("video slider") << "Video-Slider" << AnswerInput::VideoSlider;
        QTest::newRow("multiple choice") << "Multiple Choice" << AnswerInput::MultipleChoice;
        QTest::newRow("discrete slider") << "Discrete slider" << AnswerInput::DiscreteSlider;
        QTest::newRow("letter case matters") << "drop-down" << AnswerInput::Undefined;
        QTest::newRow("capital S is another type") << "Discrete Slider" << AnswerInput::Undefined;
        QTest::newRow("empty") << "" << AnswerInput::Undefined;
    }
    void inputKind()
    {
        QFETCH(QString, type);
        QFETCH(AnswerInput::Kind, expected);
        QCOMPARE(inputKindFor(type), expected);
    }

    void videoSlider_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<double>("releasedAt"); // the handle's value when the drag ends
        QTest::addColumn<int>("expectedMaximum");
        QTest::addColumn<QString>("expectedValue"); // "none" when nothing is chosen
        // 5 / 12 is 0.4166, kept as text with one decimal: "0.4". The two ends keep their decimal
        // too, "1.0" and "0.0".
        QTest::newRow("5 of 12") << qint64(12000) << 5.0 << 12 << "0.4";
        QTest::newRow("the end") << qint64(12000) << 12.0 << 12 << "1.0";
        QTest::newRow("the start") << qint64(12000) << 0.0 << 12 << "0.0";
        // The maximum is whole seconds cut off, not rounded: 12900 ms gives 12, so 5 is still
        // divided by 12.
        QTest::newRow("12.9 s has the same maximum") << qint64(12900) << 5.0 << 12 << "0.4";
        // 5.9 counts as 5. Rounding it to 6 would give 6 / 12 and the text "0.5".
        QTest::newRow("fraction of the handle dropped") << qint64(12000) << 5.9 << 12 << "0.4";
        // 3 / 12 is exactly 0.25, a true tie in binary, so this row tells half-up rounding from
        // half-to-even, which would give "0.2".
        QTest::newRow("a quarter rounds up") << qint64(12000) << 3.0 << 12 << "0.3";
        // 900 ms leaves a maximum of 0, which would be the divisor, so no choice comes back at
        // all.
        QTest::newRow("under a second: nothing to choose") << qint64(900) << 0.0 << 0 << "none";
    }
    void videoSlider()
    {
        QFETCH(qint64, durationMs);
        QFETCH(double, releasedAt);
        QFETCH(int, expectedMaximum);
        QFETCH(QString, expectedValue);
        const int maximum = videoSliderMaximum(durationMs);
        QCOMPARE(maximum, expectedMaximum);
        const auto chosen = videoSliderChoice(wholeSeconds(releasedAt), maximum);
        QCOMPARE(chosen ? chosen->value : QStringLiteral("none"), expectedValue);
        // The value is computed from the position and not picked from a list, so only its text is
        // filled; ids stay 0 and the description empty.
        if (chosen) {
            QCOMPARE(chosen->id, 0);
            QCOMPARE(chosen->description, QString());
            QCOMPARE(chosen->assessmentId, 0);
        }
    }

    void discreteSlider_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("expectedIndex");
        // The rows count on the sample having three values, so 2 is the highest index: 7.0 is held
        // at 2 and -1.0 at 0.
        QTest::newRow("on a value") << 1.0 << 1;
        QTest::newRow("below a half") << 0.49 << 0;
        QTest::newRow("a half rounds away from zero") << 1.5 << 2;
        QTest::newRow("past the end stays on the last") << 7.0 << 2;
        QTest::newRow("below the start stays on the first") << -1.0 << 0;
    }
    void discreteSlider()
    {
        QFETCH(double, position);
        QFETCH(int, expectedIndex);
        const QList<AvailableAssessmentValue> values = sampleAssessment(4).availableAssessmentValues;
        QCOMPARE(discreteIndex(position, values.size()), expectedIndex);
        const auto chosen = discreteSliderChoice(values, position);
        QVERIFY(chosen);
        QCOMPARE(chosen->value, values.at(expectedIndex).value);
        // Only the text is taken over from the listed value; its id and description are left out,
        // unlike the drop-down, which hands back the whole entry.
        QCOMPARE(chosen->id, 0);
        QCOMPARE(chosen->description, QString());
        QVERIFY(!discreteSliderChoice({}, position)); // no values, nothing to choose
    }

    void dropDown()
    {
        const QList<AvailableAssessmentValue> values = sampleAssessment(4).availableAssessmentValues;
        // The second opens and is chosen; tapped again it closes and the choice is withdrawn; the third opens alone.
        std::optional<AvailableAssessmentValue> current = dropDownTap(values, 1, chosenIndex(values, std::nullopt) == 1);
        QCOMPARE(current, std::optional(values.at(1)));
        QCOMPARE(chosenIndex(values, current), 1);
        // The last argument says whether the tapped row is the open one. The current choice now
        // sits at index 1, so it is true and the tap withdraws.
        current = dropDownTap(values, 1, chosenIndex(values, current) == 1);
        QVERIFY(!current);
        current = dropDownTap(values, 2, chosenIndex(values, current) == 2);
        QCOMPARE(chosenIndex(values, current), 2);
        // Index 3 is one past the three values and yields no choice.
        QVERIFY(!dropDownTap(values, 3, false));
    }

    void slidersReset_data()
    {
        QTest::addColumn<bool>("bilateral");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nothing chosen or confirmed") << false << false << false << false << true;
        QTest::newRow("a choice") << false << true << false << false << false;
        // This row and "one-sided submitting" differ only in `bilateral`: a confirmed left side
        // means the sliders start over for the right side here, but a submission under way there.
        QTest::newRow("bilateral, left confirmed") << true << false << true << false << true;
        QTest::newRow("one-sided submitting") << false << false << true << false << false;
        QTest::newRow("bilateral submitting") << true << false << true << true << false;
        QTest::newRow("bilateral, right chosen") << true << true << true << false << false;
    }
    void slidersReset()
    {
        QFETCH(bool, bilateral);
        QFETCH(bool, current);
        QFETCH(bool, left);
        QFETCH(bool, right);
        QFETCH(bool, expected);
        AssessmentConfirmState state;
        state.assessment = sampleAssessment(4, QStringLiteral("Video-Slider"), bilateral);
        // One value serves all three places, as the table only varies which of them are filled.
        const AvailableAssessmentValue v = state.assessment.availableAssessmentValues.first();
        if (current)
            state.currentAvailableAssessmentValue = v;
        if (left)
            state.leftAvailableAssessmentValue = v;
        if (right)
            state.rightAvailableAssessmentValue = v;
        // The qualification is needed: inside the class the plain name finds this test slot and
        // hides the function.
        QCOMPARE(answer_inputs::slidersReset(state), expected);
    }
};

QTEST_GUILESS_MAIN(TestAnswerInputs)
#include "tst_answer_inputs.moc"
