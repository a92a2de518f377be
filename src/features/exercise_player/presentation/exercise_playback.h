#pragma once

#include "container.h"
#include "playback_state.h"
#include "playback_status.h"
#include "ticker.h"

#include <QString>

#include <functional>
#include <memory>

namespace kinu {

class VideoHolds;

// The one playback state of a timed player: the step under way (a title, a preview, an exercise), its tick
// subscription, and who holds it (PauseCause). Everything that plays with the step follows from it: the ticks,
// the display countdown shown with the step, the video shown with it (through VideoHolds, so a video that a
// screen shows or that finishes loading later is held too) and the cues. Holding and letting go are
// idempotent, so a dialog, the instructions, focus loss and the user can each hold and let go without undoing
// each other. A new step starts running: every hold ends with the step it held.
//
// A player (a controller holder) owns one and publishes through it to its PlaybackStatus holder.
class ExercisePlayback {
public:
    struct Step {
        int seconds = 0;                  // length of the step's tick stream
        TickSubscription::OnTick onTick;  // each value
        TickSubscription::OnDone onDone;  // after the last value
        int displaySeconds = 0;           // the display countdown shown with the step: counts from full at the start
        QString videoUrl;                 // the video shown with the step; may be empty
        int elapsed = 0;                  // seconds of it already played (a session taken up again): the ticks
                                          // and the display countdown start that far in
        bool displayHeld = false;         // the display countdown shows its full duration, still, for the whole
                                          // step (a wait before the exercise it belongs to)
    };

    ExercisePlayback() = default;
    ~ExercisePlayback();
    ExercisePlayback(const ExercisePlayback &) = delete;
    ExercisePlayback &operator=(const ExercisePlayback &) = delete;

    // `holdCues(true)` pauses what sounds and holds what is pending; `holdCues(false)` plays again what that
    // stopped. The status holder is kept alive by the caller's build.
    void attach(Container &container, const PlaybackStatusProvider &status, std::function<void(bool hold)> holdCues);
    // The cues are the player's cue player (a CuePlayer holder): held and let go with the step.
    template<class Cues>
    void attach(Container &container, const PlaybackStatusProvider &status, const NotifierProvider<Cues> &cues)
    {
        attach(container, status, [&container, &cues](bool hold) {
            auto &player = container.notifier(cues);
            hold ? player.hold() : player.letGo();
        });
    }

    // Ends the step under way (nothing of it is delivered any more) and starts `step`, running.
    void start(Step step);
    // No step any more (the completion): ticks cancelled, nothing held.
    void end();
    // The player goes (its holder is disposed): ticks cancelled, and nothing else is touched, as the holders
    // around may be going too.
    void detach();

    void hold(PauseCause cause);
    void letGo(PauseCause cause);
    // The play/pause control: a running step is held by the user; a held one runs again, whoever held it.
    void toggle();
    // Holds for `cause`, or lets go when it holds (the instructions' toggle).
    void toggleHold(PauseCause cause);
    // The video shown with the step from its start, playing (a restart of the exercise).
    void restartVideo();
    // A dialog closed without resuming: what the dialog held stays held, as if the user had paused.
    void keepHeldByUser(PauseCause cause);

    const PlaybackState &state() const { return m_state; }
    bool isPaused() const { return m_state.paused(); }
    // The whole seconds the step under way has left to run.
    int secondsLeft() const { return m_secondsLeft; }

private:
    void change(PlaybackState next);
    void publish();
    // The step's video is held (VideoHolds) exactly while the step's state holds it.
    void holdVideo();

    std::shared_ptr<VideoHolds> m_videoHolds;
    QString m_heldVideo; // the address this playback holds, empty when none

    Container *m_container = nullptr;
    const PlaybackStatusProvider *m_status = nullptr;
    std::function<void(bool)> m_holdCues;
    Ticker m_ticker;
    std::unique_ptr<TickSubscription> m_ticks;
    Step m_step;
    int m_secondsLeft = 0;
    PlaybackState m_state;
};

} // namespace kinu
