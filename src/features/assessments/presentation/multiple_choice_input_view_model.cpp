/*
 * Passes the value at the tapped index to the host, after checking that there is an assessment to
 * answer and that the index fits its values.
 */
#include "multiple_choice_input_view_model.h"

namespace kinu {

MultipleChoiceInputViewModel::MultipleChoiceInputViewModel(AnswerInputHost &host, QObject *parent)
    : ValueChoiceInputViewModel(host, AnswerInput::MultipleChoice, parent)
{
}

void MultipleChoiceInputViewModel::tap(int index)
{
    const Assessment *assessment = answered();
    if (!assessment || index < 0 || index >= assessment->availableAssessmentValues.size())
        return;
    host().choose(assessment->availableAssessmentValues.at(index));
}

} // namespace kinu
