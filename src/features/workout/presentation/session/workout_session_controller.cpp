/*
 * Plays a workout as a chain of timed steps: the title of a phase, a preview of the next exercise,
 * the exercise itself, and at the end the completion state. build() takes a kept session or the
 * loaded workout, wires up playback, events and storage, and shows the first step. Each timed step
 * goes through run(), which starts it in m_playback and keeps the progress; the callback at its
 * end shows the next step. m_index and the current block say where the session stands, and
 * moveTo() sets them together before a step is shown.
 */
#include "workout_session_controller.h"

#include "audio_player_controller.h"
#include "kinu_exception.h"
#include "module_keys_manager.h"
#include "plexo_session_loading_controller.h"
#include "selected_workout_id.h"
#include "session_progress_store.h"
#include "session_to_resume.h"
#include "usage_data_manager.h"
#include "workout_logging.h"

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
    // Taking empties the holder, so a kept session is played once and the next build starts from a
    // loaded workout.
    const std::optional<SessionProgress> resumed = m_container->notifier(sessionToResumeProvider).take();
    if (resumed) {
        m_workout = resumed->workout;
    } else {
        // Read, not watched: a later change of the loaded workout does not rebuild a session that
        // is playing.
        const AsyncValue<Workout> loaded = ref.read(plexoSessionLoadingControllerProvider);
        if (!loaded.hasValue())
            throw KinuException(QStringLiteral("There is no workout to play."));
        m_workout = *loaded.value();
    }
    m_exercises = sessionExercises(m_workout);
    if (m_exercises.isEmpty())
        throw KinuException(QStringLiteral("This workout has no exercises to play."));
    // Store and user are read once, so the progress stays under the user who began the session
    // even if the keys change while it plays.
    m_store = ref.read(sessionProgressStoreProvider);
    m_userId = ref.read(moduleKeysManagerProvider).userId;
    m_keeping = true;
    // The status lives as long as the session, whether or not a screen looks at it; a pause and a resume are kept.
    ref.listen(workoutPlaybackProvider, [this](const PlaybackState &before, const PlaybackState &after) {
        if (before.paused() != after.paused())
            keepProgress();
        m_events.playbackChanged(before, after);
    });
    m_playback.attach(*m_container, workoutPlaybackProvider, audioPlayerControllerProvider);
    // The store's listeners are called on a later turn. That matters because the resume offer is
    // withheld as long as this session's holder exists.
    ref.onDispose([this] {
        m_playback.detach();
        m_container->invalidate(audioPlayerControllerProvider);
        // A session cut short (new keys, the screen gone) leaves its progress to be offered again.
        m_store->changed();
    });
    m_events.attach(*m_container, m_workout, m_exercises);
    if (resumed) {
        resume(*resumed);
        // The step shown by resume() has already set the state; returning it keeps build() from
        // replacing it.
        return state();
    }
    m_events.started(ref.read(selectedWorkoutIdProvider));
    // The first phase is the block of the first exercise that plays: a block repeated 0 times plays nothing.
    moveTo(0);
    audio(*m_container).playInitialSound();
    showPhase();
    return state();
}

// The kept seconds left are turned into seconds elapsed, which the show methods take: an exercise
// of 40 seconds with 25 left starts 15 seconds in. moveTo() comes first because the steps read the
// current exercise and block.
void WorkoutSessionController::resume(const SessionProgress &progress)
{
    moveTo(progress.exerciseIndex);
    if (progress.step == SessionProgress::kPhase)
        showPhase(kStepSeconds - progress.secondsLeft);
    else if (progress.step == SessionProgress::kComingUp)
        showComingUp(kStepSeconds - progress.secondsLeft);
    else
        showExercise(currentExercise().duration - progress.secondsLeft);
    m_events.resumedFromSaved(progress.exerciseIndex, progress.step, progress.secondsLeft);
    // An exercise opens paused: the user starts it again when ready, with its play control. A title or a
    // preview, which have none, goes on by itself: it is the lead-in to the exercise.
    if (progress.step == SessionProgress::kExercise)
        m_playback.hold(PauseCause::User);
}

void WorkoutSessionController::run(ExercisePlayback::Step step, const QString &stepName)
{
    m_stepName = stepName;
    // The step's own callback is moved into the new one before the assignment, so it still runs
    // first on each tick. Progress is then kept only if the interval has passed since the last
    // time.
    step.onTick = [this, onTick = std::move(step.onTick)](int secondsLeft) {
        if (onTick)
            onTick(secondsLeft);
        if (m_container->clock().now() - m_keptAt >= kRunningKeepInterval)
            keepProgress();
    };
    m_playback.start(std::move(step));
    // Kept after the start, so that progress() reads the seconds left of this step and not of the
    // one before.
    keepProgress();
}

SessionProgress WorkoutSessionController::progress() const
{
    return SessionProgress{.userId = m_userId, .workout = m_workout, .exerciseIndex = m_index, .step = m_stepName,
                           .secondsLeft = m_playback.secondsLeft(), .paused = m_playback.isPaused(),
                           .savedAt = QDateTime::currentDateTimeUtc()};
}

void WorkoutSessionController::keepProgress()
{
    // An empty step name means that no step has started yet, so there is no position to keep.
    if (!m_keeping || m_stepName.isEmpty())
        return;
    m_keptAt = m_container->clock().now();
    // The workout goes on when the device cannot keep its progress; only taking it up again is lost, and the
    // session stops trying (one log line, not one a second).
    try {
        // The first keep of a session writes it whole; later ones write the position alone.
        if (std::exchange(m_savedOnce, true))
            m_store->savePosition(progress());
        else
            m_store->save(progress());
    } catch (const std::exception &e) {
        qCWarning(lcWorkout) << "the workout's progress is not kept for this session:" << e.what();
        m_keeping = false;
    }
}

// Keeping is switched off first, so that a later tick or pause cannot write the session back after
// its removal. The store is null when build() threw before reading it.
void WorkoutSessionController::discardProgress()
{
    m_keeping = false;
    if (m_store)
        m_store->remove();
}

void WorkoutSessionController::leave(const QString &where)
{
    discardProgress();
    // Time is reported only for an exercise still under way: left with 25 of 40 seconds to go, it
    // counts 15. In a title or a preview, or once the exercise has been reported, it is 0.
    const bool exercising = std::holds_alternative<ShowExercise>(state()) && !m_exerciseDone;
    m_events.left(where, m_index, exercising ? currentExercise().duration - m_playback.secondsLeft() : 0);
}

// Reports an exercise at most once per start of its timer. Calls outside an exercise are ignored,
// so skipping during a preview reports nothing.
void WorkoutSessionController::exerciseDone(bool skipped)
{
    if (!std::holds_alternative<ShowExercise>(state()) || m_exerciseDone)
        return;
    m_exerciseDone = true;
    m_events.exerciseDone(m_index, currentExercise().duration - m_playback.secondsLeft(), skipped);
}

// More than one cue can fall on the same second. With a duration of 30 they come at 27, 15 and 3
// seconds left; with 45 the half is rounded down to 22; with 6 all three come at 3, in this order.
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

void WorkoutSessionController::showPhase(int elapsed)
{
    // m_currentBlock already counts from 1, unlike m_index, which the other steps raise by one for
    // display.
    setState(ShowPhase{kStepSeconds, m_currentBlock, int(m_workout.workoutTemplateBody.workoutBlocks.size()), m_currentBlocData});
    run({kStepSeconds, {}, [this] { showComingUp(); }, kStepSeconds, QString(), elapsed}, SessionProgress::kPhase);
}

void WorkoutSessionController::showComingUp(int elapsed)
{
    setState(ComingUp{kStepSeconds, currentExercise(), m_workout, m_index + 1, int(m_exercises.size())});
    // The preview already plays the video of the exercise it leads to.
    run({kStepSeconds, {}, [this] { showExercise(); }, kStepSeconds, currentExercise().exerciseData.exerciseVideoUrl, elapsed},
        SessionProgress::kComingUp);
}

void WorkoutSessionController::showExercise(int elapsed)
{
    const int total = int(m_exercises.size());
    // With 8 exercises and m_index 2 this shows number 3 of 8, with 5 still to come.
    setState(ShowExercise{currentExercise(), m_workout, total - (m_index + 1), m_index + 1, total, m_currentBlocData.blockName});
    startExerciseTimer(elapsed);
}

void WorkoutSessionController::startExerciseTimer(int elapsed)
{
    // The name first: it stops every cue, so nothing held by a pause before sounds again with the new step.
    audio(*m_container).playExerciseName(currentExercise().exerciseData.exerciseAudioNameUrl);
    const int duration = currentExercise().duration;
    // Cleared at each start, so an exercise that is restarted or gone back to is reported again.
    m_exerciseDone = false;
    run({duration, [this](int secondsLeft) { exerciseTick(secondsLeft); }, [this] { exerciseEnded(); }, duration,
         currentExercise().exerciseData.exerciseVideoUrl, elapsed},
        SessionProgress::kExercise);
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
    // Reported as finished before moving on: setNextExercise() and showSuccess() report it as
    // skipped, and that second report is then ignored.
    exerciseDone(false);
    if (m_index + 1 < m_exercises.size())
        setNextExercise();
    else
        showSuccess();
}

// Finds the block by name. The first block with the name wins, and when none matches the block set
// before stays.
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
    // The report and the comparison of blocks both read the current exercise, so they must come
    // before moveTo().
    exerciseDone(true);
    const bool blockChanges = m_exercises.at(m_index + 1).blockName != currentExercise().blockName;
    moveTo(m_index + 1);
    if (blockChanges)
        showPhase();
    else
        showComingUp();
}

// Goes straight to the exercise, without title or preview, and does not report the one being left.
// On the first exercise it only stops the cues.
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
    // The state is not set again, as the exercise stays the same; only its timer, name cue and
    // video start over.
    startExerciseTimer(0);
    m_playback.restartVideo();
}

void WorkoutSessionController::pausePlayExercise()
{
    m_playback.toggle();
}

void WorkoutSessionController::playPauseTimer()
{
    // A hold with a cause of its own, apart from the user's pause.
    m_playback.toggleHold(PauseCause::Instructions);
}

void WorkoutSessionController::showSuccess()
{
    discardProgress(); // a completed session is not taken up again
    // Must come before the state changes, since exerciseDone() ignores calls outside ShowExercise.
    // It counts as skipped only when the exercise did not run to its end.
    exerciseDone(true);
    m_events.completed();
    setState(SessionComplete{kStepSeconds, m_workout, int(m_exercises.size())});
    // Whatever a pause held is dropped, not resumed: the completion sound is all that sounds.
    audio(*m_container).stopAll();
    m_playback.end();
    audio(*m_container).playWorkoutCompleteSound();
    m_container->notifier(usageDataManagerProvider).incrementWorkoutsCompleted();
}

} // namespace kinu
