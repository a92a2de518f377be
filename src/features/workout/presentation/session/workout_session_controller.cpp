#include "workout_session_controller.h"

#include "audio_player_controller.h"
#include "kinu_exception.h"
#include "plexo_session_loading_controller.h"
#include "usage_data_manager.h"

namespace kinu {

namespace {
AudioPlayerController &audio(Container &container)
{
    return container.notifier(audioPlayerControllerProvider);
}
} // namespace

WorkoutSessionState WorkoutSessionController::build(Ref &ref)
{
    m_container = &ref.container();
    const AsyncValue<Workout> loaded = ref.read(plexoSessionLoadingControllerProvider);
    if (!loaded.hasValue())
        throw KinuException(QStringLiteral("There is no workout to play."));
    m_workout = *loaded.value();
    m_exercises = sessionExercises(m_workout);
    if (m_exercises.isEmpty())
        throw KinuException(QStringLiteral("This workout has no exercises to play."));
    // The status lives as long as the session, whether or not a screen looks at it.
    ref.listen(workoutPlaybackProvider, [](const PlaybackState &, const PlaybackState &) {});
    m_playback.attach(*m_container, workoutPlaybackProvider, audioPlayerControllerProvider);
    ref.onDispose([this] {
        m_playback.detach();
        m_container->invalidate(audioPlayerControllerProvider);
    });
    // The first phase is the block of the first exercise that plays: a block repeated 0 times plays nothing.
    moveTo(0);
    audio(*m_container).playInitialSound();
    showPhase();
    return state();
}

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
    m_playback.start({kStepSeconds, {}, [this] { showComingUp(); }, kStepSeconds, QString()});
}

void WorkoutSessionController::showComingUp()
{
    setState(ComingUp{kStepSeconds, currentExercise(), m_workout, m_index + 1, int(m_exercises.size())});
    m_playback.start({kStepSeconds, {}, [this] { showExercise(); }, kStepSeconds, currentExercise().exerciseData.exerciseVideoUrl});
}

void WorkoutSessionController::showExercise()
{
    const int total = int(m_exercises.size());
    setState(ShowExercise{currentExercise(), m_workout, total - (m_index + 1), m_index + 1, total, m_currentBlocData.blockName});
    startExerciseTimer();
}

void WorkoutSessionController::startExerciseTimer()
{
    // The name first: it stops every cue, so nothing held by a pause before sounds again with the new step.
    audio(*m_container).playExerciseName(currentExercise().exerciseData.exerciseAudioNameUrl);
    const int duration = currentExercise().duration;
    m_playback.start({duration, [this](int secondsLeft) { exerciseTick(secondsLeft); }, [this] { exerciseEnded(); }, duration,
                      currentExercise().exerciseData.exerciseVideoUrl});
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
}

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
    audio(*m_container).stopAll();
    if (m_index + 1 >= m_exercises.size())
        return;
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
    moveTo(m_index - 1);
    showExercise();
}

void WorkoutSessionController::restartExercise()
{
    startExerciseTimer();
    m_playback.restartVideo();
}

void WorkoutSessionController::pausePlayExercise()
{
    m_playback.toggle();
}

void WorkoutSessionController::playPauseTimer()
{
    m_playback.toggleHold(PauseCause::Instructions);
}

void WorkoutSessionController::showSuccess()
{
    setState(SessionComplete{kStepSeconds, m_workout, int(m_exercises.size())});
    // Whatever a pause held is dropped, not resumed: the completion sound is all that sounds.
    audio(*m_container).stopAll();
    m_playback.end();
    audio(*m_container).playWorkoutCompleteSound();
    m_container->notifier(usageDataManagerProvider).incrementWorkoutsCompleted();
}

} // namespace kinu
