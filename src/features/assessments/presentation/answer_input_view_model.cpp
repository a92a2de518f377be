/*
 * Ties an input to its host and its kind; the assessment is asked for afresh at each call, so a
 * change of screen input needs no update here.
 */
#include "answer_input_view_model.h"

#include "answer_inputs.h"

namespace kinu {

AnswerInputViewModel::AnswerInputViewModel(AnswerInputHost &host, AnswerInput::Kind kind, QObject *parent)
    : QObject(parent), m_host(host), m_kind(kind)
{
}

const Assessment *AnswerInputViewModel::answered() const
{
    const Assessment *assessment = m_host.assessment();
    return assessment && answer_inputs::inputKindFor(assessment->assessmentType) == m_kind ? assessment : nullptr;
}

} // namespace kinu
