/*
 * Collects a person's answer to one assessment and sends it to the repository. A chosen value
 * waits in the state until it is confirmed as a side's answer; once the needed sides are filled,
 * the submission reads them back from that same state. Progress and outcome are also written
 * there, so callers follow the state rather than a return value.
 */
#include "assessment_confirm_controller.h"

#include "assessments_list_controller.h"
#include "assessments_repository.h"
#include "module_events.h"
#include "module_keys_manager.h"
#include "usage_data_manager.h"

namespace kinu {

AssessmentConfirmState AssessmentConfirmController::build(Ref &, const Assessment &assessment)
{
    AssessmentConfirmState initial;
    initial.assessment = assessment;
    return initial;
}

void AssessmentConfirmController::setAssessmentValue(std::optional<AvailableAssessmentValue> value)
{
    setState(state().copyWith(&AssessmentConfirmState::currentAvailableAssessmentValue, std::move(value)));
}

void AssessmentConfirmController::resetValues()
{
    // Clearing a copy and storing it once gives observers a single change. With the left side
    // empty again, the next bilateral confirmation starts over from the left.
    AssessmentConfirmState next = state();
    next.currentAvailableAssessmentValue.reset();
    next.leftAvailableAssessmentValue.reset();
    next.rightAvailableAssessmentValue.reset();
    setState(std::move(next));
}

bool AssessmentConfirmController::confirm()
{
    if (!state().currentAvailableAssessmentValue || state().isSubmitting())
        return false;

    AssessmentConfirmState next = state();
    if (!next.assessment.isBilateral) {
        next.leftAvailableAssessmentValue = std::exchange(next.currentAvailableAssessmentValue, std::nullopt);
        // Must come before submit(), which takes the answers from the state.
        setState(std::move(next));
        submit();
        return true;
    }
    // Bilateral: the first confirmation fills the left side, the second the right side, then both go out.
    if (!next.leftAvailableAssessmentValue && !next.rightAvailableAssessmentValue)
        next.leftAvailableAssessmentValue = std::exchange(next.currentAvailableAssessmentValue, std::nullopt);
    // Also reached right after the left side was filled. The exchange above emptied the current
    // value, so the right side then stays empty: choosing A and confirming gives left A, right
    // none; choosing B and confirming gives left A, right B, which is complete.
    if (next.leftAvailableAssessmentValue && !next.rightAvailableAssessmentValue)
        next.rightAvailableAssessmentValue = std::exchange(next.currentAvailableAssessmentValue, std::nullopt);
    // Read before the move below empties `next`.
    const bool complete = next.leftAvailableAssessmentValue && next.rightAvailableAssessmentValue;
    setState(std::move(next));
    if (complete)
        submit();
    // True means the value was taken; whether the submission succeeded shows up later in the
    // state.
    return true;
}

QCoro::Task<> AssessmentConfirmController::submit()
{
    if (state().isSubmitting())
        co_return;
    // Set before the first suspension, so a second call during the wait stops at the check above.
    setState(state().copyWith(&AssessmentConfirmState::value, SubmissionProgress::loading()));

    Container &container = ref().container();
    const std::weak_ptr<bool> alive = m_alive;
    // A copy, because the choices can still change while the request runs.
    const AssessmentConfirmState taken = state();
    const QString userId = container.read(moduleKeysManagerProvider).userId;
    const auto repository = container.read(assessmentRepositoryProvider);

    SubmissionProgress outcome = SubmissionProgress::loading();
    bool accepted = false;
    try {
        // Thrown inside the try, so a missing answer ends as an error state like a failed request.
        if (!taken.leftAvailableAssessmentValue)
            throw KinuException(QStringLiteral("There is no answer to submit for %1").arg(taken.assessment.label));
        const std::optional<QString> right = taken.rightAvailableAssessmentValue
            ? std::optional<QString>(taken.rightAvailableAssessmentValue->value)
            : std::nullopt;
        const bool submitted = co_await repository->submitAssessmentValue(userId, taken.assessment.id,
                                                                         taken.leftAvailableAssessmentValue->value, right,
                                                                         taken.assessment.isBilateral);
        // A reply of false is data, not an error, yet isSubmitted() stays false for it.
        outcome = SubmissionProgress::data(submitted);
        accepted = submitted;
    } catch (...) {
        outcome = SubmissionProgress::error(std::current_exception());
    }
    // After the wait this controller may be gone, so the check precedes any use of its state or
    // the container.
    if (alive.expired())
        co_return;

    // Built afresh, so a failed submission also needs its sides answered again.
    AssessmentConfirmState done;
    done.value = std::move(outcome);
    done.assessment = taken.assessment;
    setState(std::move(done));
    container.invalidate(assessmentsListControllerProvider);
    container.notifier(usageDataManagerProvider).incrementAssessmentsSubmitted();
    // Which assessment, never its answers: they are the user's health data.
    container.read(moduleEventsProvider)
        ->send(QStringLiteral("assessmentSubmitted"),
               {{QStringLiteral("assessmentId"), QJsonValue(taken.assessment.id)}, {QStringLiteral("assessmentName"), taken.assessment.label},
                {QStringLiteral("bilateral"), taken.assessment.isBilateral}, {QStringLiteral("accepted"), accepted}});
}

} // namespace kinu
