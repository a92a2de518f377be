#pragma once

#include "assessment_confirm_state.h"
#include "container.h"

#include <QCoroTask>

#include <memory>

namespace kinu {

// Carries the taking of one assessment: collects the value the answer input chose, turns it into the left,
// right or only side's answer, and submits when every side is answered. One holder per assessment value, kept
// for the module's life, so reopening the confirm screen for an equal assessment finds the same choices.
class AssessmentConfirmController : public Notifier<AssessmentConfirmState> {
public:
    AssessmentConfirmState build(Ref &ref, const Assessment &assessment);

    // The answer input's choice (or none, when the drop-down withdraws it); nothing else changes.
    void setAssessmentValue(std::optional<AvailableAssessmentValue> value);
    // Back to nothing chosen; the submission's progress stays.
    void resetValues();
    // Takes the current value as the next side's answer and submits once every side is answered. Does nothing,
    // and says so with false, without a current value or while a submission is running: a confirmation with
    // nothing to confirm would submit an empty answer, and a second one would submit twice.
    bool confirm();
    // Sends the answers. The choices are cleared, the list reloads and the submitted counter rises whatever the
    // outcome; the outcome becomes `value`. Never fails.
    QCoro::Task<> submit();

private:
    // Gone with the holder: a submission that ends after the container has gone writes nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline const NotifierProviderFamily<AssessmentConfirmController, Assessment> assessmentConfirmControllerProvider(
    "assessmentConfirmControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
