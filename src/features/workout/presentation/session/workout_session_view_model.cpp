/*
 * Presents the running session to the screen and turns its taps into calls on the session
 * controller. A subscription delivers each new session state to show(), which stores it and emits
 * one signal for all step properties; the getters then read the stored variant and give an empty
 * or zero value when another step is showing. Actions first check the step, the status or the
 * dialog, except leaving and closing, and do not change the step themselves: the controller's next
 * state does that. Pausing and keeping the screen awake are left to the player controls, which
 * reach the playback through this class.
 */
#include "workout_session_view_model.h"

#include "audio_player_controller.h"
#include "exercise_playback.h"
#include "exit_sdk.h"
#include "kinu_exception.h"
#include "route_provider.h"
#include "start_route.h"
#include "string_extension.h"
#include "workout_session_controller.h"

namespace kinu {

// The controls are a child of this object, so Qt deletes them along with it.
WorkoutSessionViewModel::WorkoutSessionViewModel(QObject *parent)
    : ScreenViewModel(parent), m_controls(new PlayerControls(workoutPlaybackProvider, audioSettingsControllerProvider, this))
{
}

WorkoutSessionViewModel::~WorkoutSessionViewModel() = default;

WorkoutSessionController &WorkoutSessionViewModel::session()
{
    return container().notifier(workoutSessionControllerProvider);
}

void WorkoutSessionViewModel::onAttached()
{
    // Observing the provider can build the session, which throws when there is no workout to play.
    // The message then becomes the screen's error.
    try {
        m_sessionSubscription = container().listen(
            workoutSessionControllerProvider, [this](const auto &, const WorkoutSessionState &next) { show(next); }, true);
    } catch (const KinuException &failure) {
        setStatus(Error, failure.message());
    }
    // Attached after a failure too. The lambda checks the status at each call and gives null until
    // a state has arrived, so the controls do not ask for the playback of a session that failed to
    // build.
    m_controls->attach(container(), [this]() -> ExercisePlayback * { return status() == Data ? &session().playback() : nullptr; });
}

void WorkoutSessionViewModel::show(const WorkoutSessionState &state)
{
    m_state = state;
    // The cast relies on Step listing its values in the order of the variant's alternatives: Phase
    // 0, ComingUp 1, Exercise 2, Complete 3. Reordering either one alone would show the wrong
    // screen.
    m_step = Step(state.index());
    // Every state is a screen built anew: an exercise screen starts without its instructions.
    m_controls->showStep(m_step == Exercise);
    // The leave dialog belongs to the exercise step; any other step closes it.
    if (m_step != Exercise)
        setLeaveDialogShown(false);
    // Emitted even when the step is the same as before: moving from one exercise straight to
    // another or restarting one still changes what the properties hold.
    emit stepChanged();
    setStatus(Data);
}

void WorkoutSessionViewModel::setLeaveDialogShown(bool shown)
{
    if (shown == m_leaveDialogShown)
        return;
    m_leaveDialogShown = shown;
    emit leaveDialogShownChanged();
}

int WorkoutSessionViewModel::seconds() const
{
    // The check for a `seconds` member is made at compile time for each alternative, so states
    // without one yield 0. std::visit needs the same return type from every branch, so any
    // `seconds` must stay an int.
    return std::visit([](const auto &s) {
        if constexpr (requires { s.seconds; })
            return s.seconds;
        else
            return 0;
    }, m_state);
}

QString WorkoutSessionViewModel::phaseTitle() const
{
    const auto *phase = std::get_if<ShowPhase>(&m_state);
    // The second block of three reads "PHASE 2 / 3".
    return phase ? QStringLiteral("PHASE %1 / %2").arg(phase->currentBlock).arg(phase->totalBlocks) : QString();
}

QString WorkoutSessionViewModel::phaseName() const
{
    const auto *phase = std::get_if<ShowPhase>(&m_state);
    return phase ? StringExtension::toTitleCase(phase->block.blockName) : QString();
}

QString WorkoutSessionViewModel::comingUpHeading() const
{
    // Within this class ComingUp is the Step enumerator, value 1, so get_if picks the variant's
    // second alternative by position, not by type. This too depends on the two orders matching.
    const auto *coming = std::get_if<ComingUp>(&m_state);
    if (!coming)
        return QString();
    // Exercise numbers count from 1. Before the first there is nothing to rest from, so the
    // heading differs.
    return coming->currentNumberExercise == 1 ? QStringLiteral("GET READY") : QStringLiteral("TAKE A REST");
}

QString WorkoutSessionViewModel::exerciseName() const
{
    if (const auto *coming = std::get_if<ComingUp>(&m_state))
        return coming->workoutExercise.exerciseData.name;
    if (const auto *exercise = std::get_if<ShowExercise>(&m_state))
        return exercise->workoutExercise.exerciseData.name;
    return QString();
}

QString WorkoutSessionViewModel::videoUrl() const
{
    if (const auto *coming = std::get_if<ComingUp>(&m_state))
        return coming->workoutExercise.exerciseData.exerciseVideoUrl;
    if (const auto *exercise = std::get_if<ShowExercise>(&m_state))
        return exercise->workoutExercise.exerciseData.exerciseVideoUrl;
    return QString();
}

int WorkoutSessionViewModel::duration() const
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    return exercise ? exercise->workoutExercise.duration : 0;
}

QString WorkoutSessionViewModel::blockLabel() const
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    return exercise ? exercise->currentBlocName.toUpper() : QString();
}

QStringList WorkoutSessionViewModel::cues() const
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    return exercise ? exercise->workoutExercise.exerciseData.getExerciseCues() : QStringList();
}

QString WorkoutSessionViewModel::modality() const
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    return exercise ? exercise->workout.workoutTemplateBody.workoutModality : QString();
}

QString WorkoutSessionViewModel::moveText() const
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    if (!exercise)
        return QString();
    // Having no moves left outranks the number: exercise 5 of 5 with none to go reads "Last move",
    // while the second reads "Move 2 of 5".
    if (exercise->movesToGo == 0)
        return QStringLiteral("Last move");
    return QStringLiteral("Move %1 of %2").arg(exercise->currentNumberExercise).arg(exercise->totalExercises);
}

// False on the first exercise, which has none before it. previousDoubleTapped() uses it as its
// guard as well, so the screen and the action agree.
bool WorkoutSessionViewModel::previousHasDoubleTap() const
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    return exercise && exercise->currentNumberExercise != 1;
}

QString WorkoutSessionViewModel::workoutTitle() const
{
    const auto *complete = std::get_if<SessionComplete>(&m_state);
    return complete ? complete->workout.workoutTemplateBody.workoutName.toUpper() : QString();
}

// The backend gives workout lengths in minutes: shown as they come.
QString WorkoutSessionViewModel::timeText() const
{
    const auto *complete = std::get_if<SessionComplete>(&m_state);
    return complete ? QString::number(complete->workout.workoutTemplateBody.workoutDuration) + QStringLiteral(" min") : QString();
}

QString WorkoutSessionViewModel::exercisesText() const
{
    const auto *complete = std::get_if<SessionComplete>(&m_state);
    return complete ? QString::number(complete->totalExercises) : QString();
}

QString WorkoutSessionViewModel::bodyArea() const
{
    const auto *complete = std::get_if<SessionComplete>(&m_state);
    return complete ? complete->workout.workoutTemplateBody.workoutAreaOfBody : QString();
}

QString WorkoutSessionViewModel::focus() const
{
    const auto *complete = std::get_if<SessionComplete>(&m_state);
    return complete ? complete->workout.workoutTemplateBody.workoutModality : QString();
}

void WorkoutSessionViewModel::phaseBack()
{
    if (m_step != Phase || status() != Data)
        return;
    // The first phase shown leaves; a later one goes back to the exercise before it. By position, not by block:
    // a later block may share the first one's name.
    if (session().index() == 0) {
        // Leaving comes before the pop because the session is disposed of when its screen goes.
        session().leave(QStringLiteral("back"));
        container().read(routeProvider)->pop();
    } else
        session().setPreviousExercise();
}

// Cuts the title short and starts the preview with its full time.
void WorkoutSessionViewModel::phaseNext()
{
    if (m_step == Phase && status() == Data)
        session().showComingUp();
}

void WorkoutSessionViewModel::comingUpBack()
{
    const auto *coming = std::get_if<ComingUp>(&m_state);
    if (!coming || status() != Data)
        return;
    // Only the first exercise's preview goes back to a phase title. Any later one goes to the
    // exercise before it, even when the preview opens a new phase.
    if (coming->currentNumberExercise == 1)
        session().showPhase();
    else
        session().setPreviousExercise();
}

void WorkoutSessionViewModel::comingUpNext()
{
    if (m_step == ComingUp && status() == Data)
        session().showExercise();
}

void WorkoutSessionViewModel::exerciseBack()
{
    if (m_step != Exercise || status() != Data)
        return;
    // The exercise waits behind the dialog, in its first second as much as later.
    m_controls->holdForDialog();
    setLeaveDialogShown(true);
}

// A single tap starts the current exercise over; going to the one before takes the double tap.
void WorkoutSessionViewModel::previous()
{
    if (m_step == Exercise && status() == Data)
        session().restartExercise();
}

void WorkoutSessionViewModel::previousDoubleTapped()
{
    if (previousHasDoubleTap() && status() == Data)
        session().setPreviousExercise();
}

void WorkoutSessionViewModel::next()
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    if (!exercise || status() != Data)
        return;
    // The last exercise has no next one to move to, so skipping it completes the session.
    if (exercise->movesToGo != 0)
        session().setNextExercise();
    else
        session().showSuccess();
}

void WorkoutSessionViewModel::stayAndFinish()
{
    // Without the dialog there is no hold of its own to lift, so a stray call does nothing.
    if (!m_leaveDialogShown)
        return;
    // Resumes what the dialog held; an exercise the user had paused stays paused.
    m_controls->letGoAfterDialog();
    setLeaveDialogShown(false);
}

void WorkoutSessionViewModel::leaveAnyway()
{
    // The session is told first, while it still exists, so that its kept progress is discarded
    // before the route changes. Then the dialog closes and the screen may sleep again.
    session().leave(QStringLiteral("dialog"));
    setLeaveDialogShown(false);
    m_controls->letSleep();
    goToInitialRoute(container());
}

// Lets the screen sleep before handing control back to the host. It does not call leave(), so
// closing from here sends no "workoutLeft" event.
void WorkoutSessionViewModel::close()
{
    m_controls->letSleep();
    exitSDK(container());
}

} // namespace kinu
