#pragma once

#include "assessment.h"
#include "assessment_confirm_state.h"
#include "available_assessment_value.h"

#include <optional>

namespace kinu {

// What an answer input's view model reaches of the screen it belongs to: the assessment answered now, the state
// of its taking, and where a choice goes. The screen tells its inputs when either of the first two changes.
class AnswerInputHost {
public:
    // Null while the screen has no assessment to take.
    virtual const Assessment *assessment() const = 0;
    virtual const AssessmentConfirmState &confirmState() const = 0;
    // The input's choice, or none when the input withdraws it.
    virtual void choose(std::optional<AvailableAssessmentValue> value) = 0;

protected:
    ~AnswerInputHost() = default;
};

} // namespace kinu
