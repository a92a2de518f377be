/*
 * Turns the assessment's values and the current choice into list rows, rebuilt in full whenever
 * either one changes.
 */
#include "value_choice_input_view_model.h"

#include "answer_inputs.h"

namespace kinu {

ValueChoiceInputViewModel::ValueChoiceInputViewModel(AnswerInputHost &host, AnswerInput::Kind kind, QObject *parent)
    : AnswerInputViewModel(host, kind, parent),
      m_rows({{"description", [](const Row &r) { return QVariant(r.value.description); }},
              {"value", [](const Row &r) { return QVariant(r.value.value); }},
              {"image", [](const Row &r) { return QVariant(r.value.assessmentValueImage.value_or(QString())); }},
              {"chosen", [](const Row &r) { return QVariant(r.chosen); }}})
{
}

void ValueChoiceInputViewModel::refresh()
{
    const Assessment *assessment = host().assessment();
    const std::optional<AvailableAssessmentValue> &current = host().confirmState().currentAvailableAssessmentValue;
    QList<Row> rows;
    // Without an assessment the list is empty. An empty optional equals no value, so without a
    // choice no row is marked.
    if (assessment) {
        for (const AvailableAssessmentValue &value : assessment->availableAssessmentValues)
            rows.append(Row{value, current == value});
    }
    // The rows go in before chosenIndexChanged is emitted, so a handler of that signal finds the
    // new rows.
    m_rows.setRows(std::move(rows));

    const int chosen = assessment ? answer_inputs::chosenIndex(assessment->availableAssessmentValues, current) : -1;
    if (chosen == m_chosenIndex)
        return;
    m_chosenIndex = chosen;
    emit chosenIndexChanged();
}

} // namespace kinu
