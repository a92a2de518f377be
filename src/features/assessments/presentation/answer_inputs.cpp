/*
 * Turns an assessment's type into an input kind, and taps or handle positions into choices. The
 * functions keep no state: callers pass in the values, the position or the taking's state and get
 * a result back. Both slider choices start from a blank value and fill in only its text.
 */
#include "answer_inputs.h"

#include <cmath>

namespace kinu::answer_inputs {

AnswerInput::Kind inputKindFor(const QString &assessmentType)
{
    if (assessmentType == QLatin1String("Drop-down"))
        return AnswerInput::DropDown;
    if (assessmentType == QLatin1String("Video-Slider"))
        return AnswerInput::VideoSlider;
    if (assessmentType == QLatin1String("Multiple Choice"))
        return AnswerInput::MultipleChoice;
    if (assessmentType == QLatin1String("Discrete slider"))
        return AnswerInput::DiscreteSlider;
    return AnswerInput::Undefined;
}

std::optional<AvailableAssessmentValue> dropDownTap(const QList<AvailableAssessmentValue> &values, int index, bool wasExpanded)
{
    // Bounds are tested before at(), which requires a valid index.
    if (wasExpanded || index < 0 || index >= values.size())
        return std::nullopt;
    return values.at(index);
}

int chosenIndex(const QList<AvailableAssessmentValue> &values, const std::optional<AvailableAssessmentValue> &current)
{
    return current ? int(values.indexOf(*current)) : -1;
}

int videoSliderMaximum(qint64 durationMs)
{
    return durationMs > 0 ? int(durationMs / 1000) : 0;
}

int wholeSeconds(double handleValue)
{
    return handleValue > 0 ? int(std::floor(handleValue)) : 0;
}

std::optional<AvailableAssessmentValue> videoSliderChoice(int playBackTime, int maximum)
{
    // Keeps the division below from dividing by zero.
    if (maximum <= 0)
        return std::nullopt;
    // A position past the end counts as the end: 14 of 12 gives 1.0.
    const double fraction = std::clamp(double(playBackTime) / maximum, 0.0, 1.0);
    AvailableAssessmentValue chosen = AvailableAssessmentValue::blank();
    chosen.value = QString::number(fraction, 'f', 1);
    return chosen;
}

int discreteIndex(double position, qsizetype valueCount)
{
    // Without this the upper bound below would be -1, under the lower bound, which std::clamp does
    // not allow.
    if (valueCount <= 0)
        return 0;
    const long rounded = std::lround(position); // halves away from zero
    // With 3 values, position 2.5 rounds to 3 and is brought back to index 2.
    return int(std::clamp<long>(rounded, 0, long(valueCount - 1)));
}

std::optional<AvailableAssessmentValue> discreteSliderChoice(const QList<AvailableAssessmentValue> &values, double position)
{
    if (values.isEmpty())
        return std::nullopt;
    AvailableAssessmentValue chosen = AvailableAssessmentValue::blank();
    chosen.value = values.at(discreteIndex(position, values.size())).value;
    return chosen;
}

bool slidersReset(const AssessmentConfirmState &state)
{
    // A value still waiting for confirmation keeps the handle where the user left it.
    if (state.currentAvailableAssessmentValue)
        return false;
    const bool left = state.leftAvailableAssessmentValue.has_value();
    const bool right = state.rightAvailableAssessmentValue.has_value();
    // A one-sided assessment with its left answer set is being submitted, so its handle stays
    // until the submission's end clears the answers.
    return (!left && !right) || (state.assessment.isBilateral && left && !right);
}

} // namespace kinu::answer_inputs
