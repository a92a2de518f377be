/*
 * Plays a workout as a chain of timed steps: phase title, preview, exercise, then the next preview
 * or, when the block changes, the next phase title. Each step sets a state for the screen and
 * starts a tick whose end leads to the next step; a tap calls the same methods early. The single
 * subscription is what keeps steps from overlapping, because starting a tick replaces the one
 * before. The index and the current block move together in moveTo().
 */
#include "workout_session_controller.h"

#include "audio_player_controller.h"
#include "exercise_playback.h"
#include "kinu_exception.h"
#include "plexo_session_loading_controller.h"
#include "timer_controller.h"
#include "usage_data_manager.h"
#include "video_player_notifier.h"

namespace kinu {

namespace {
AudioPlayerController &audio(Container &container)
{
    return container.notifier(audioPlayerControllerProvider);
}
} // namespace

WorkoutSessionState WorkoutSessionController::build(Ref &ref)
{
    // Kept because the later steps run from ticks and taps, where no Ref is at hand.
    m_container = &ref.container();
    const AsyncValue<Workout> loaded = ref.read(plexoSessionLoadingControllerProvider);
    if (!loaded.hasValue())
        throw KinuException(QStringLiteral("There is no workout to play."));
    m_workout = *loaded.value();
    m_exercises = sessionExercises(m_workout);
    if (m_exercises.isEmpty())
        throw KinuException(QStringLiteral("This workout has no exercises to play."));
    // The tick is cancelled before the players are released, so no cue is asked for afterwards.
    ref.onDispose([this] {
        m_subscription.reset();
        m_container->invalidate(audioPlayerControllerProvider);
    });
    m_index = 0;
    m_currentBlock = 1;
    m_currentBlocData = m_workout.workoutTemplateBody.workoutBlocks.first();
    // The first state is returned from build rather than set, so the delay is started directly
    // instead of through showPhase().
    startPhaseDelay();
    audio(*m_container).playInitialSound();
    return ShowPhase{kStepSeconds, 1, int(m_workout.workoutTemplateBody.workoutBlocks.size()), m_currentBlocData};
}

// For 30 seconds the cues fall at 27, 15 and 3 seconds left; for 45, halfway is at 22 because the
// division drops the half. In a short exercise they can coincide: at 6 seconds all three come in
// the same tick.
QStringList WorkoutSessionController::cuesAt(int duration, int secondsLeft)
{
    QStringList cues;
    if (secondsLeft == duration - 3)
        cues << QStringLiteral("tips");
    if (secondsLeft == duration / 2)
        cues << QStringLiteral("halfway");
    if (secondsLeft == 3)
        cues << QStringLiteral("countdown");
    return cues;
}

void WorkoutSessionController::showPhase()
{
    setState(ShowPhase{kStepSeconds, m_currentBlock, int(m_workout.workoutTemplateBody.workoutBlocks.size()), m_currentBlocData});
    startPhaseDelay();
}

void WorkoutSessionController::startPhaseDelay()
{
    m_subscription = m_ticker.tick(m_container->clock(), kStepSeconds, {}, [this] {
        // The preview lasts as long as the phase title, so the display countdown is set back
        // before it shows.
        resetDisplayTimer(kStepSeconds);
        showComingUp();
    });
}

void WorkoutSessionController::showComingUp()
{
    setState(ComingUp{kStepSeconds, currentExercise(), m_workout, m_index + 1, int(m_exercises.size())});
    startPreviewDelay();
}

void WorkoutSessionController::startPreviewDelay()
{
    resetDisplayTimer(kStepSeconds);
    m_subscription = m_ticker.tick(m_container->clock(), kStepSeconds, {}, [this] {
        resetDisplayTimer(kStepSeconds);
        showExercise();
    });
}

void WorkoutSessionController::showExercise()
{
    const int total = int(m_exercises.size());
    // The index counts from 0 and the shown number from 1. At index 7 of 8 this gives 0 moves to
    // go and number 8.
    setState(ShowExercise{currentExercise(), m_workout, total - (m_index + 1), m_index + 1, total, m_currentBlocData.blockName});
    startExerciseTimer();
}

void WorkoutSessionController::startExerciseTimer()
{
    // The old step's tick ends before the exercise name plays.
    m_subscription.reset();
    audio(*m_container).playExerciseName(currentExercise().exerciseData.exerciseAudioNameUrl);
    m_subscription = m_ticker.tick(
        m_container->clock(), currentExercise().duration, [this](int secondsLeft) { exerciseTick(secondsLeft); },
        [this] { exerciseEnded(); });
}

void WorkoutSessionController::exerciseTick(int secondsLeft)
{
    auto &cues = audio(*m_container);
    for (const QString &cue : cuesAt(currentExercise().duration, secondsLeft)) {
        if (cue == QLatin1String("tips"))
            cues.playExcerciseFormTips(currentExercise().exerciseData.exerciseAudioCueUrl);
        else if (cue == QLatin1String("halfway"))
            cues.playHalfWaySound();
        else
            cues.playCountdownSound();
    }
}

void WorkoutSessionController::exerciseEnded()
{
    if (m_index + 1 < m_exercises.size())
        setNextExercise();
    else
        showSuccess();
    resetDisplayTimer(currentExercise().duration);
}

// Takes the first block whose name matches the exercise's; without a match the block fields stay
// as they were.
void WorkoutSessionController::moveTo(int index)
{
    m_index = index;
    const QString blockName = currentExercise().blockName.value_or(QString());
    const auto &blocks = m_workout.workoutTemplateBody.workoutBlocks;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (blocks.at(i).blockName == blockName) {
            m_currentBlock = int(i) + 1;
            m_currentBlocData = blocks.at(i);
            break;
        }
}

void WorkoutSessionController::setNextExercise()
{
    // Sound stops even on the last exercise, where the call then changes nothing else.
    audio(*m_container).stopAll();
    if (m_index + 1 >= m_exercises.size())
        return;
    // Compared before moveTo(), which changes what currentExercise() returns. Two exercises
    // without a block name count as the same block.
    const bool blockChanges = m_exercises.at(m_index + 1).blockName != currentExercise().blockName;
    moveTo(m_index + 1);
    if (blockChanges)
        showPhase();
    else
        showComingUp();
}

void WorkoutSessionController::setPreviousExercise()
{
    audio(*m_container).stopAll();
    if (m_index == 0)
        return;
    // Done before the move, so it resets the countdown of the exercise being left. The one before
    // it then starts at once, without a preview.
    resetDisplayTimer(currentExercise().duration);
    moveTo(m_index - 1);
    showExercise();
}

// Sets no new state, so the screen stays and only the tick, the video and the countdown start
// over.
void WorkoutSessionController::restartExercise()
{
    startExerciseTimer();
    withVideo([](VideoPlayerNotifier &video) { video.reset(); });
    resetDisplayTimer(currentExercise().duration);
}

void WorkoutSessionController::pausePlayExercise()
{
    togglePause(true);
}

void WorkoutSessionController::playPauseTimer()
{
    togglePause(false);
}

void WorkoutSessionController::togglePause(bool withVideoToo)
{
    // Without a tick this is false, so the video and the form tips are held rather than resumed.
    const bool resume = m_subscription && m_subscription->isPaused();
    if (m_subscription)
        resume ? m_subscription->resume() : m_subscription->pause();
    exercise_playback::holdOrResume(*m_container, currentExercise().duration, currentExercise().exerciseData.exerciseVideoUrl, resume,
                                    withVideoToo);
    if (resume)
        audio(*m_container).playFormTips();
    else
        audio(*m_container).pauseFormTips();
}

void WorkoutSessionController::showSuccess()
{
    setState(SessionComplete{kStepSeconds, m_workout, int(m_exercises.size())});
    m_subscription.reset();
    audio(*m_container).playWorkoutCompleteSound();
    // Each call adds a completed workout to the usage data.
    m_container->notifier(usageDataManagerProvider).incrementWorkoutsCompleted();
}

void WorkoutSessionController::resetDisplayTimer(int seconds)
{
    exercise_playback::resetDisplayCountdown(*m_container, seconds);
}

// Can be defined here because its only caller is in this source file; a caller elsewhere would
// need it in the header.
template<class F>
void WorkoutSessionController::withVideo(F action)
{
    exercise_playback::withShownVideo(*m_container, currentExercise().exerciseData.exerciseVideoUrl, action);
}

} // namespace kinu
