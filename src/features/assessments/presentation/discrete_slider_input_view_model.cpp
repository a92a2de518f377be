/*
 * Maps a slider handle to one of the assessment's values. released() stores the position and
 * chooses the value, image() looks up the picture from the same position, and a slider reset
 * reported by the host returns the handle to 0.
 */
#include "discrete_slider_input_view_model.h"

#include "answer_inputs.h"

namespace kinu {

DiscreteSliderInputViewModel::DiscreteSliderInputViewModel(AnswerInputHost &host, QObject *parent)
    : AnswerInputViewModel(host, AnswerInput::DiscreteSlider, parent)
{
}

bool DiscreteSliderInputViewModel::empty() const
{
    const Assessment *assessment = host().assessment();
    return !assessment || assessment->availableAssessmentValues.isEmpty();
}

int DiscreteSliderInputViewModel::maximum() const
{
    // Indexes start at 0, so five values give a maximum of 4.
    return empty() ? 0 : int(host().assessment()->availableAssessmentValues.size()) - 1;
}

QString DiscreteSliderInputViewModel::image() const
{
    if (empty())
        return {};
    const QList<AvailableAssessmentValue> &values = host().assessment()->availableAssessmentValues;
    // The position can lie between two values, so discreteIndex() turns it into an index first.
    return values.at(answer_inputs::discreteIndex(m_position, values.size())).assessmentValueImage.value_or(QString());
}

void DiscreteSliderInputViewModel::released(qreal handleValue)
{
    const Assessment *assessment = answered();
    if (!assessment || empty())
        return;
    // With five values, 4.6 becomes 4 and -0.3 becomes 0. The check for values above keeps the
    // upper bound from falling below the lower one.
    m_position = std::clamp(handleValue, qreal(0), qreal(maximum()));
    emit positionChanged();
    host().choose(answer_inputs::discreteSliderChoice(assessment->availableAssessmentValues, m_position));
}

void DiscreteSliderInputViewModel::onAssessmentChanged()
{
    emit contentChanged();
    emit positionChanged(); // the picture is the new assessment's
}

void DiscreteSliderInputViewModel::onConfirmStateChanged()
{
    if (!answer_inputs::slidersReset(host().confirmState()))
        return;
    m_position = 0;
    emit positionChanged();
}

} // namespace kinu
