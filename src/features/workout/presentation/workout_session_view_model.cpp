/*
 * Connects the session to its screen and handles the player's controls, instructions and two
 * dialogs itself. The session pushes states into show(), which stores them, has m_run follow an
 * exercise or stop, and signals the screen. The session's pause call is a toggle, so most of the
 * care here goes into asking m_run whether the exercise is running before using it. Each dialog
 * remembers whether it interrupted a running exercise, so that closing it can resume just that.
 */
#include "workout_session_view_model.h"

#include "audio_settings_controller.h"
#include "exit_sdk.h"
#include "kinu_exception.h"
#include "route_provider.h"
#include "start_route.h"
#include "string_extension.h"
#include "timer_controller.h"
#include "workout_session_controller.h"

namespace kinu {

WorkoutSessionViewModel::WorkoutSessionViewModel(QObject *parent) : ScreenViewModel(parent) {}

WorkoutSessionViewModel::~WorkoutSessionViewModel() = default;

WorkoutSessionController &WorkoutSessionViewModel::session()
{
    return container().notifier(workoutSessionControllerProvider);
}

void WorkoutSessionViewModel::onAttached()
{
    // Comes before listening because show(), called through that subscription, already uses m_run.
    m_run.attach(container());
    try {
        // The session is built by this call, which is why a workout that cannot be played is
        // caught here and becomes the screen's error.
        m_sessionSubscription = container().listen(
            workoutSessionControllerProvider, [this](const auto &, const WorkoutSessionState &next) { show(next); }, true);
    } catch (const KinuException &failure) {
        setStatus(Error, failure.message());
    }
}

void WorkoutSessionViewModel::show(const WorkoutSessionState &state)
{
    // Kept because the check below needs it: going straight from one exercise to another, as a
    // double tap on previous does, leaves the instructions as they are, while coming from another
    // step hides them.
    const Step before = m_step;
    m_state = state;
    // Depends on Step having the same order as the alternatives of the state: index 0 is Phase and
    // index 3 is Complete.
    m_step = Step(state.index());
    // A new exercise screen starts without its instructions.
    if (m_step != Exercise || before != Exercise || status() != Data)
        if (m_instructionsShown) {
            m_instructionsShown = false;
            emit instructionsShownChanged();
        }
    // Only an exercise is followed, for its full duration; the other steps have nothing to pause.
    if (m_step == Exercise)
        m_run.follow(duration());
    else
        m_run.stop();
    emit stepChanged();
    setStatus(Data);
}

// Both flags change under one signal, so the screen never sees a half-made switch. Callers pass at
// most one true, which keeps the two dialogs from being open together.
void WorkoutSessionViewModel::setDialogs(bool leave, bool audio)
{
    if (leave == m_leaveDialogShown && audio == m_audioDialogShown)
        return;
    m_leaveDialogShown = leave;
    m_audioDialogShown = audio;
    emit dialogsChanged();
}

int WorkoutSessionViewModel::seconds() const
{
    return std::visit([](const auto &s) {
        // An exercise state has no seconds member and gives 0; its length is in duration()
        // instead.
        if constexpr (requires { s.seconds; })
            return s.seconds;
        else
            return 0;
    }, m_state);
}

QString WorkoutSessionViewModel::phaseTitle() const
{
    const auto *phase = std::get_if<ShowPhase>(&m_state);
    // The first of three blocks reads "PHASE 1 / 3".
    return phase ? QStringLiteral("PHASE %1 / %2").arg(phase->currentBlock).arg(phase->totalBlocks) : QString();
}

QString WorkoutSessionViewModel::phaseName() const
{
    const auto *phase = std::get_if<ShowPhase>(&m_state);
    return phase ? StringExtension::toTitleCase(phase->block.blockName) : QString();
}

QString WorkoutSessionViewModel::comingUpHeading() const
{
    // In this class ComingUp is the enumerator with value 1, so the alternative is chosen by its
    // position in the variant.
    const auto *coming = std::get_if<ComingUp>(&m_state);
    if (!coming)
        return QString();
    // The number starts at 1: the first preview has no exercise before it to rest from.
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
    // Tested before the count is written, so exercise 5 of 5 reads "Last move" while 4 of 5 reads
    // "Move 4 of 5".
    if (exercise->movesToGo == 0)
        return QStringLiteral("Last move");
    return QStringLiteral("Move %1 of %2").arg(exercise->currentNumberExercise).arg(exercise->totalExercises);
}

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
    const auto *phase = std::get_if<ShowPhase>(&m_state);
    // Covers the other steps and also a session that failed to start only as far as the stored
    // state is a phase.
    if (!phase)
        return;
    if (phase->currentBlock == 1)
        container().read(routeProvider)->pop();
    else
        session().setPreviousExercise();
}

void WorkoutSessionViewModel::phaseNext()
{
    if (m_step == Phase)
        session().showComingUp();
}

void WorkoutSessionViewModel::comingUpBack()
{
    const auto *coming = std::get_if<ComingUp>(&m_state);
    if (!coming)
        return;
    // Copied out first because the session calls below lead to show(), which replaces the state
    // that coming points into.
    const int secondsShown = coming->seconds;
    if (coming->currentNumberExercise == 1)
        session().showPhase();
    else
        session().setPreviousExercise();
    // Sets back the display countdown of the preview just left, found by its length in seconds.
    container().notifier(timerControllerProvider(secondsShown)).reset();
}

void WorkoutSessionViewModel::comingUpNext()
{
    if (m_step == ComingUp)
        session().showExercise();
}

void WorkoutSessionViewModel::exerciseBack()
{
    if (m_step != Exercise)
        return;
    // Paused only when it runs: in its first second the countdown has not started yet and it keeps running.
    m_leaveOpenedWhileRunning = m_run.running();
    // The call toggles, so making it on an exercise that is already paused would start it behind
    // the dialog.
    if (m_run.running())
        session().pausePlayExercise();
    setDialogs(true, false);
}

void WorkoutSessionViewModel::openAudioSettings()
{
    if (m_step != Exercise)
        return;
    // Read before the pause below, since closeAudioSettings() needs to know how the exercise was
    // when the dialog opened. The leave dialog has a flag of its own.
    m_audioOpenedWhileRunning = m_run.running();
    if (m_run.running())
        session().pausePlayExercise();
    setDialogs(false, true);
}

void WorkoutSessionViewModel::toggleInstructions()
{
    if (m_step != Exercise)
        return;
    m_instructionsShown = !m_instructionsShown;
    emit instructionsShownChanged();
    // Toggles the countdown and the form tips but not the video. On a running exercise, opening
    // the instructions pauses these and closing them resumes them.
    session().playPauseTimer();
}

void WorkoutSessionViewModel::playPause()
{
    if (m_step == Exercise)
        session().pausePlayExercise();
}

void WorkoutSessionViewModel::previous()
{
    if (m_step == Exercise)
        session().restartExercise();
}

void WorkoutSessionViewModel::previousDoubleTapped()
{
    // Also false outside an exercise, so no separate step check is needed.
    if (previousHasDoubleTap())
        session().setPreviousExercise();
}

void WorkoutSessionViewModel::next()
{
    const auto *exercise = std::get_if<ShowExercise>(&m_state);
    if (!exercise)
        return;
    // With moves left this leads to a preview, or to a phase title when the block changes; with
    // none it completes the workout.
    if (exercise->movesToGo != 0)
        session().setNextExercise();
    else
        session().showSuccess();
}

void WorkoutSessionViewModel::stayAndFinish()
{
    // Without this a stray call could toggle an exercise that no dialog had paused, because the
    // flag keeps its value after the dialog closes.
    if (!m_leaveDialogShown)
        return;
    // Resumes what the dialog paused; an exercise that kept running is left running.
    if (m_leaveOpenedWhileRunning)
        session().pausePlayExercise();
    setDialogs(false, false);
}

void WorkoutSessionViewModel::leaveAnyway()
{
    setDialogs(false, false);
    // Called before the route changes, as close() does before it leaves the SDK.
    m_run.letSleep();
    goToInitialRoute(container());
}

void WorkoutSessionViewModel::closeAudioSettings()
{
    if (!m_audioDialogShown)
        return;
    // An exercise the user had paused before opening the dialog stays paused.
    if (m_audioOpenedWhileRunning)
        session().pausePlayExercise();
    setDialogs(false, false);
}

void WorkoutSessionViewModel::confirmAudioSettings()
{
    if (!m_audioDialogShown)
        return;
    session().pausePlayExercise();
    setDialogs(false, false);
}

void WorkoutSessionViewModel::dismissAudioSettings()
{
    setDialogs(false, false);
}

void WorkoutSessionViewModel::close()
{
    m_run.letSleep();
    exitSDK(container());
}

void WorkoutSessionViewModel::focusLost()
{
    // The running test keeps a loss of focus from resuming a paused exercise. Nothing here resumes
    // it when focus returns; that takes another call to playPause().
    if (m_step == Exercise && m_run.running())
        session().pausePlayExercise();
}

} // namespace kinu
