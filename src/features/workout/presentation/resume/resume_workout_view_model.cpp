/*
 * Mirrors the controller's offer in a local copy that the card's texts are made from, and passes
 * the user's answer back. The copy changes only in the listener, so the card goes when the
 * controller clears its offer.
 */
#include "resume_workout_view_model.h"

#include "resumable_session_controller.h"
#include "string_extension.h"
#include "workout_session_controller.h"

namespace kinu {

ResumeWorkoutViewModel::ResumeWorkoutViewModel(QObject *parent) : ScreenViewModel(parent) {}

void ResumeWorkoutViewModel::onAttached()
{
    m_subscription = container().listen(
        resumableSessionControllerProvider,
        [this](const auto &, const std::optional<SessionProgress> &offer) {
            // An equal offer emits nothing, so the card's bindings are not evaluated again.
            if (offer == m_offer)
                return;
            m_offer = offer;
            emit offerChanged();
        },
        true);
    setStatus(Data);
}

QString ResumeWorkoutViewModel::workoutName() const
{
    return m_offer ? StringExtension::toTitleCase(m_offer->workout.workoutTemplateBody.workoutName) : QString();
}

QString ResumeWorkoutViewModel::timeLeftText() const
{
    // The namespace is needed: unqualified, the name would find this method, which takes no
    // arguments.
    return m_offer ? kinu::timeLeftText(secondsToFinish(*m_offer, WorkoutSessionController::kStepSeconds)) : QString();
}

void ResumeWorkoutViewModel::resume()
{
    if (isAttached() && m_offer)
        container().notifier(resumableSessionControllerProvider).resume();
}

void ResumeWorkoutViewModel::discard()
{
    if (isAttached() && m_offer)
        container().notifier(resumableSessionControllerProvider).discard();
}

} // namespace kinu
