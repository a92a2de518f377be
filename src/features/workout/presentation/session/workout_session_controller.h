#pragma once

#include "container.h"
#include "exercise_playback.h"
#include "playback_status.h"
#include "session_progress.h"
#include "workout_session_events.h"
#include "workout_session_state.h"

#include <memory>

namespace kinu {

class SessionProgressStore;

// Where the workout session's playback stands, for its screens' controls.
inline const PlaybackStatusProvider workoutPlaybackProvider("workoutPlaybackProvider", Lifetime::AutoDispose);

// Runs one workout from its first phase title to its completion: phase titles and previews of 5 seconds, each
// exercise for its duration, with the display countdown, the exercise video and the spoken and sounded cues kept
// in step through its ExercisePlayback. Takes the workout the loading screen generated; disposed when the session
// screen goes, which stops and releases the cue players. One step (one tick subscription) at a time.
//
// The device keeps where the session stands (SessionProgressStore): the workout once, the position at each step,
// at each pause and resume, and every kRunningKeepInterval while it runs, so a session cut short by a call, the
// system or a flat battery can be taken up again. A session the user chose to take up (SessionToResume) opens on
// its step with the seconds it had left: an exercise paused, a title or a preview going on. Completing the
// session or leaving it removes what was kept.
class WorkoutSessionController : public Notifier<WorkoutSessionState> {
public:
    static constexpr int kStepSeconds = 5; // a phase title, a preview, the completion
    // How often a running step's position is kept between its start, pauses and resumes: what a kill may lose.
    static constexpr Millis kRunningKeepInterval{5000};

    // Fails with a KinuException when there is no generated workout or it has no exercise to play.
    WorkoutSessionState build(Ref &ref);

    // The steps; `elapsed` seconds of the step already played when it is taken up again.
    void showPhase(int elapsed = 0);
    void showComingUp(int elapsed = 0);
    void showExercise(int elapsed = 0);
    void setNextExercise();
    void setPreviousExercise();
    void restartExercise();
    // The play/pause control: pauses the running step (ticks, countdown, video, cues), or resumes it when held.
    void pausePlayExercise();
    // The instructions' toggle: holds (or lets go of) the ticks, the countdown and the cues; the video plays on.
    void playPauseTimer();
    void showSuccess();
    // What the device keeps of the session goes, and nothing is kept any more.
    void discardProgress();
    // The user leaves the session, `where`: "dialog" (the leave dialog) or "back" (back from the first phase
    // title). Its progress is discarded.
    void leave(const QString &where);
    // Where the session stands, as the device keeps it.
    SessionProgress progress() const;

    ExercisePlayback &playback() { return m_playback; }
    bool isPaused() const { return m_playback.isPaused(); }
    const WorkoutExercise &currentExercise() const { return m_exercises.at(m_index); }
    int index() const { return m_index; }

    // The cues of one tick of an exercise of `duration` seconds with `secondsLeft` to go, in the order they are
    // asked for: "tips" three seconds in, "halfway" at half the duration, "countdown" three seconds before the end.
    static QStringList cuesAt(int duration, int secondsLeft);

private:
    void run(ExercisePlayback::Step step, const QString &stepName);
    void keepProgress();
    void resume(const SessionProgress &progress);
    void startExerciseTimer(int elapsed);
    void exerciseTick(int secondsLeft);
    void exerciseEnded();
    void moveTo(int index);
    // The exercise under way is done: played out, or skipped by the user's next (told once per exercise step).
    void exerciseDone(bool skipped);

    Container *m_container = nullptr;
    Workout m_workout;
    QList<WorkoutExercise> m_exercises;
    int m_index = 0;
    int m_currentBlock = 1;
    WorkoutBlock m_currentBlocData;
    QString m_stepName; // SessionProgress's name of the step under way
    QString m_userId;
    std::shared_ptr<SessionProgressStore> m_store;
    bool m_keeping = false;
    bool m_exerciseDone = false;
    WorkoutSessionEvents m_events;
    bool m_savedOnce = false; // the session (its workout) is written; later saves write the position only
    Millis m_keptAt{0};
    ExercisePlayback m_playback;
};

inline const NotifierProvider<WorkoutSessionController> workoutSessionControllerProvider("workoutSessionControllerProvider",
                                                                                         Lifetime::AutoDispose);

} // namespace kinu
