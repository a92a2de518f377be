/*
 * Passes a panel tap to the host, letting dropDownTap() choose or withdraw depending on whether
 * the tapped row is already the chosen one.
 */
#include "drop_down_input_view_model.h"

#include "answer_inputs.h"

namespace kinu {

DropDownInputViewModel::DropDownInputViewModel(AnswerInputHost &host, QObject *parent)
    : ValueChoiceInputViewModel(host, AnswerInput::DropDown, parent)
{
}

void DropDownInputViewModel::tap(int index)
{
    const Assessment *assessment = answered();
    if (!assessment)
        return;
    host().choose(answer_inputs::dropDownTap(assessment->availableAssessmentValues, index, index == chosenIndex()));
}

} // namespace kinu
