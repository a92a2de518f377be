#pragma once

#include "record.h"

namespace kinu {

// Who holds a timed player's step. Several may hold it at once; it runs again when none does. The instructions
// hold the countdown, the ticks and the cues but let the video play on.
enum class PauseCause : int {
    User = 1,         // the play/pause control
    Dialog = 2,       // a dialog over the exercise
    Instructions = 4, // the exercise's instructions are open
    FocusLoss = 8,    // the module's window lost focus or was hidden
};

// Where a timed player (workout session, prescriptions) stands: whether a step plays, and who holds it.
struct PlaybackState {
    bool active = false; // a timed step is under way (running or held); false before the first and after the end
    int pausedBy = 0;    // PauseCause bits

    static const auto &fields()
    {
        using R = PlaybackState;
        static const auto f = std::make_tuple(required("active", "active", &R::active),
                                              required("pausedBy", "paused_by", &R::pausedBy));
        return f;
    }
    KINU_RECORD(PlaybackState)

    bool holds(PauseCause cause) const { return (pausedBy & int(cause)) != 0; }
    bool paused() const { return pausedBy != 0; }
    // What the play icon, keep-awake and the countdown follow.
    bool running() const { return active && pausedBy == 0; }
    // The video pauses for every cause but the instructions.
    bool videoHeld() const { return (pausedBy & ~int(PauseCause::Instructions)) != 0; }
};

} // namespace kinu
