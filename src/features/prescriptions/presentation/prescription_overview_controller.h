#pragma once

#include "container.h"
#include "exercise_playback.h"
#include "playback_status.h"
#include "prescription_overview_state.h"

namespace kinu {

// Where the prescription player's playback stands, for its screen's controls.
inline const PlaybackStatusProvider prescriptionPlaybackProvider("prescriptionPlaybackProvider", Lifetime::AutoDispose);

// Plays the user's prescribed exercises one after another without end, starting at the one picked on the
// prescriptions screen: each for its recommended duration (its countdown shows d - 1 ... 0 and it ends a second
// after 0:00), with its video, its spoken name followed by its form tips, the half-way and countdown sounds, and a
// 5-second preview of the next one in between; after the last comes the first again.
//
// Built anew at every pick; observing the selection, it is kept for the module's life but stops (ticks cancelled,
// cue players released) when its last observer goes. One tick subscription at a time: every timed step cancels the
// one before, through its ExercisePlayback. Fails with a KinuException when the pick is not among the exercises the prescriptions list holds.
class PrescriptionOverviewController : public Notifier<PrescriptionOverviewState> {
public:
    static constexpr int kPreviewSeconds = 5;

    PrescriptionOverviewState build(Ref &ref);

    void showPrescribedExercisePreview();
    void showPrescribedExerciseInfo();
    void setNextPrescribedExercise();
    void setPreviousPrescribedExercise();
    // Starts the current exercise again after a 5-second wait (name and cues then begin anew), with its video from
    // the start and its countdown showing the full duration at once.
    void restartPrescribedExercise();
    // The play/pause control: pauses the running step (ticks, countdown, video, cues), or resumes it when held.
    void pausePlayPrescribedExercise();
    // The instructions' toggle: holds (or lets go of) the ticks, the countdown and the cues; the video plays on.
    void playPauseTimer();

    ExercisePlayback &playback() { return m_playback; }
    bool isPaused() const { return m_playback.isPaused(); }
    bool isStopped() const { return m_stopped; }
    int currentIndex() const { return m_index; }
    const PrescribedExercise &currentPrescribedExercise() const { return m_sequence.at(m_index); }
    const QList<PrescribedExercise> &sequence() const { return m_sequence; }

    // The sounds of one tick of an exercise of `duration` seconds with `secondsLeft` to go, in the order they are
    // asked for: "halfway" at half the duration (rounded down), "countdown" three seconds before the end.
    static QStringList cuesAt(int duration, int secondsLeft);

private:
    void startPreviewDelay(int displaySeconds, bool holdDisplay = false);
    void startExerciseTimer();
    void exerciseTick(int secondsLeft);
    void announceCurrent();
    void stop();

    Container *m_container = nullptr;
    QList<PrescribedExercise> m_sequence;
    int m_index = 0;
    bool m_stopped = true;
    ExercisePlayback m_playback;
};

inline const NotifierProvider<PrescriptionOverviewController> prescriptionOverviewControllerProvider(
    "prescriptionOverviewControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
