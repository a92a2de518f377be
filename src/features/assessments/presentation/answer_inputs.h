#pragma once

#include "answer_input_kind.h"
#include "assessment_confirm_state.h"
#include "available_assessment_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace kinu {

// The decisions of the answer inputs: which input an assessment gets, and what value each input chooses.
namespace answer_inputs {

// Chosen by the assessment's type, compared letter for letter ("drop-down" is not "Drop-down").
AnswerInput::Kind inputKindFor(const QString &assessmentType);

// Drop-down: a tap on an open panel withdraws the choice; a tap on any other panel chooses its value.
// An index outside the values chooses nothing.
std::optional<AvailableAssessmentValue> dropDownTap(const QList<AvailableAssessmentValue> &values, int index, bool wasExpanded);

// The position of `current` among the values (by equality), or -1: the open panel, the marked button.
int chosenIndex(const QList<AvailableAssessmentValue> &values, const std::optional<AvailableAssessmentValue> &current);

// Video slider: the slider's maximum is the video's duration in whole seconds (fractions dropped): 12.9 s gives 12.
int videoSliderMaximum(qint64 durationMs);
// A handle value as the whole second the video shows and the value is computed from (fractions dropped).
int wholeSeconds(double handleValue);
// The value chosen when a drag ends at `playBackTime` of `maximum` seconds: the fraction with one decimal, from
// "0.0" to "1.0" (5 of 12 gives "0.4"). None for a video shorter than a second, where no fraction exists.
std::optional<AvailableAssessmentValue> videoSliderChoice(int playBackTime, int maximum);

// Discrete slider: the handle's value rounded to the nearest index (halves away from zero), kept within the values.
int discreteIndex(double position, qsizetype valueCount);
// The value chosen when a drag ends at `position`: a blank value carrying the `value` of the value under the
// handle. None when there are no values.
std::optional<AvailableAssessmentValue> discreteSliderChoice(const QList<AvailableAssessmentValue> &values, double position);

// Whether the sliders return their handle to 0 for this state: nothing chosen and nothing confirmed (a fresh
// start, a redo, or after a submission), or a bilateral assessment's left side just confirmed.
bool slidersReset(const AssessmentConfirmState &state);

} // namespace answer_inputs

} // namespace kinu
