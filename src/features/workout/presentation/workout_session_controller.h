#pragma once

#include "container.h"
#include "ticker.h"
#include "workout_session_state.h"

#include <memory>

namespace kinu {

// Runs one workout from its first phase title to its completion: phase titles and previews of 5 seconds, each
// exercise for its duration, with the display countdown, the exercise video and the spoken and sounded cues kept
// in step. Takes the workout the loading screen generated; disposed when the session screen goes, which stops and
// releases the cue players. One tick subscription at a time: every timed step cancels the one before.
class WorkoutSessionController : public Notifier<WorkoutSessionState> {
public:
    static constexpr int kStepSeconds = 5; // a phase title, a preview, the completion

    // Fails with a KinuException when there is no generated workout or it has no exercise to play.
    WorkoutSessionState build(Ref &ref);

    void showPhase();
    void showComingUp();
    void showExercise();
    void setNextExercise();
    void setPreviousExercise();
    void restartExercise();
    // Pauses the running step (countdown, video, form tips), or resumes it when paused.
    void pausePlayExercise();
    // The same without the video (a preview has none playing).
    void playPauseTimer();
    void showSuccess();

    bool isPaused() const { return m_subscription && m_subscription->isPaused(); }
    const WorkoutExercise &currentExercise() const { return m_exercises.at(m_index); }
    int index() const { return m_index; }

    // The cues of one tick of an exercise of `duration` seconds with `secondsLeft` to go, in the order they are
    // asked for: "tips" three seconds in, "halfway" at half the duration, "countdown" three seconds before the end.
    static QStringList cuesAt(int duration, int secondsLeft);

private:
    void startPhaseDelay();
    void startPreviewDelay();
    void startExerciseTimer();
    void exerciseTick(int secondsLeft);
    void exerciseEnded();
    void moveTo(int index);
    void resetDisplayTimer(int seconds);
    void togglePause(bool withVideo);
    // The video holder of the current exercise, when one is on screen.
    template<class F>
    void withVideo(F action);

    Container *m_container = nullptr;
    Workout m_workout;
    QList<WorkoutExercise> m_exercises;
    int m_index = 0;
    int m_currentBlock = 1;
    WorkoutBlock m_currentBlocData;
    Ticker m_ticker;
    std::unique_ptr<TickSubscription> m_subscription;
};

inline const NotifierProvider<WorkoutSessionController> workoutSessionControllerProvider("workoutSessionControllerProvider",
                                                                                         Lifetime::AutoDispose);

} // namespace kinu
