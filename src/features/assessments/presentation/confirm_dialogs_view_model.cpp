/*
 * Chooses the dialog over the confirm screen and carries out its buttons. attach() supplies the
 * container and setInput() the assessment with what follows it; both must have run before the
 * completion dialog can navigate. onConfirmStateChanged() then picks the dialog, and the getters
 * derive their texts from m_shown and the input. Changes go out through the single changed()
 * signal, so the texts are read again together.
 */
#include "confirm_dialogs_view_model.h"

#include "assessment_confirm_controller.h"
#include "assessment_preview_screen_controller.h"
#include "assessments_routes.h"
#include "exit_sdk.h"
#include "module_keys_manager.h"
#include "route_provider.h"

namespace kinu {

namespace {

// The sub-assessment taken after this one: the one after it in its primary's order. One that is not found in
// its primary's list is followed by the primary's first.
std::optional<Assessment> nextSubAssessment(const InitialAssessmentsConfirm &input)
{
    // An assessment taken as a whole has no primary and therefore no next part. With parts 4, 5, 6
    // in order, 5 is followed by 6 and 6 by none.
    if (!input.primaryAssessment)
        return std::nullopt;
    return AssessmentPreviewScreenController::nextInList(
        input.assessment, AssessmentPreviewScreenController::sortedSubAssessments(*input.primaryAssessment));
}

} // namespace

ConfirmDialogsViewModel::ConfirmDialogsViewModel(QObject *parent) : QObject(parent) {}

void ConfirmDialogsViewModel::attach(Container &container)
{
    // Kept as a plain pointer and not owned, so the container must outlive the use of this object.
    m_container = &container;
    m_keysSubscription = container.listen(moduleKeysManagerProvider, [this](const ModuleKeys &previous, const ModuleKeys &next) {
        // secondaryLabel() reads the starting page afresh each time, so the listener only has to
        // make the bindings ask again; changes of other keys are ignored.
        if (previous.startingPage != next.startingPage)
            emit changed();
    });
}

void ConfirmDialogsViewModel::setInput(const std::optional<InitialAssessmentsConfirm> &input)
{
    m_input = input;
    // Worked out once per input, so the label, hasPrimary() and primary() agree on the same next
    // part.
    m_nextSubAssessment = input ? nextSubAssessment(*input) : std::nullopt;
    m_shown = NoDialog;
    emit changed();
}

void ConfirmDialogsViewModel::onConfirmStateChanged(const AssessmentConfirmState &previous, const AssessmentConfirmState &next)
{
    // The left side of a bilateral assessment was just confirmed: time to switch sides.
    if (next.assessment.isBilateral && !next.currentAvailableAssessmentValue && next.leftAvailableAssessmentValue
        && !next.rightAvailableAssessmentValue)
        show(SidesDialog);

    // Comes after the sides check because confirming a side need not change the submission value.
    // From here on, only a change of that value opens a dialog.
    if (previous.value == next.value)
        return;
    // A retry that is refreshing may still carry the earlier error; the dialog waits until the new
    // attempt has settled.
    if (!next.value.isRefreshing() && next.value.hasError()) {
        // Stored before show(), whose signal makes the bindings read message().
        m_errorText = next.value.errorMessage();
        show(ErrorDialog);
    } else if (next.isSubmitted()) {
        show(CompletionDialog);
    }
}

void ConfirmDialogsViewModel::show(Dialog dialog)
{
    m_shown = dialog;
    emit changed();
}

bool ConfirmDialogsViewModel::startedOnOneAssessment() const
{
    return m_container && m_container->read(moduleKeysManagerProvider).startingPage == QLatin1String("assessment");
}

// ---- what the dialog shows ------------------------------------------------------------------------------------

QString ConfirmDialogsViewModel::title() const
{
    return m_shown == NoDialog || !m_input ? QString() : m_input->assessment.label;
}

QString ConfirmDialogsViewModel::video() const
{
    return m_shown == NoDialog || !m_input ? QString() : m_input->assessment.assessmentVideo;
}

QString ConfirmDialogsViewModel::statusLine() const
{
    switch (m_shown) {
    case SidesDialog:
        return QStringLiteral("Switch sides");
    case CompletionDialog:
        return QStringLiteral("Complete");
    case ErrorDialog:
        return QStringLiteral("Error");
    case NoDialog:
        break;
    }
    return {};
}

bool ConfirmDialogsViewModel::hasPrimary() const
{
    switch (m_shown) {
    case SidesDialog:
        return true;
    case CompletionDialog:
        // After the last part of the last assessment in the list neither exists, and the dialog
        // offers only its second button.
        return m_nextSubAssessment.has_value() || (m_input && m_input->nextAssessment.has_value());
    case ErrorDialog:
    case NoDialog:
        break;
    }
    return false;
}

QString ConfirmDialogsViewModel::primaryLabel() const
{
    switch (m_shown) {
    case SidesDialog:
        return QStringLiteral("Go ahead");
    case CompletionDialog:
        // A next part takes precedence over the next assessment, in the same order as primary()
        // tests them.
        return m_nextSubAssessment ? QStringLiteral("Next assessment") : QStringLiteral("Do another assessment");
    case ErrorDialog:
    case NoDialog:
        break;
    }
    return {};
}

QString ConfirmDialogsViewModel::secondaryLabel() const
{
    switch (m_shown) {
    case SidesDialog:
        return QStringLiteral("Go back");
    case CompletionDialog:
        return startedOnOneAssessment() ? QStringLiteral("GO BACK") : QStringLiteral("SEE ALL");
    case ErrorDialog:
        return QStringLiteral("Close");
    case NoDialog:
        break;
    }
    return {};
}

// ---- the buttons ------------------------------------------------------------------------------------------------

void ConfirmDialogsViewModel::primary()
{
    const Dialog shownNow = m_shown;
    if (shownNow == SidesDialog || shownNow == ErrorDialog) {
        show(NoDialog); // "Go ahead": the user stays to answer the right side
        return;
    }
    if (shownNow != CompletionDialog || !m_input || !m_container)
        return;
    const auto router = m_container->read(routeProvider);
    // The primary and the list's next assessment travel along. With parts 1, 2, 3, the screen for
    // 2 can still find 3, and the one for 3 still knows what comes after the primary.
    if (m_nextSubAssessment) {
        // The next part opens directly, in place of this screen; the dialog goes with it.
        const InitialAssessmentsConfirm next{*m_nextSubAssessment, m_input->primaryAssessment, m_input->nextAssessment};
        show(NoDialog);
        router->replace(AssessmentsRoutes::confirm(), std::any(next)); // this view model may be gone from here on
    } else if (m_input->nextAssessment) {
        // Built while m_input is certain to be there; after show() only locals are used.
        const QString preview = AssessmentsRoutes::preview(m_input->nextAssessment->id);
        show(NoDialog);
        router->replace(preview);
    }
}

void ConfirmDialogsViewModel::secondary()
{
    switch (m_shown) {
    case SidesDialog:
        if (m_container && m_input)
            m_container->notifier(assessmentConfirmControllerProvider(m_input->assessment)).resetValues(); // "Go back": the left side is answered again
        show(NoDialog);
        return;
    case CompletionDialog: {
        if (!m_container)
            return;
        // A local reference, so that leaving the module needs no member after changed() has been
        // emitted.
        Container &container = *m_container;
        if (startedOnOneAssessment()) {
            show(NoDialog);
            exitSDK(container);
            return;
        }
        const auto router = container.read(routeProvider);
        // The dialog closes before the pop, since popping can destroy the screen and this object
        // with it.
        show(NoDialog);
        routerPopUntil(*router, AssessmentsRoutes::list());
        return;
    }
    case ErrorDialog:
        closeError();
        return;
    case NoDialog:
        return;
    }
}

void ConfirmDialogsViewModel::closeError()
{
    // A late close request leaves a sides or completion dialog open.
    if (m_shown == ErrorDialog)
        show(NoDialog);
}

} // namespace kinu
