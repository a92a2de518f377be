#pragma once

#include "container.h"
#include "playback_state.h"

namespace kinu {

// Where one timed player stands, for its screens: the player's ExercisePlayback writes it, the screen's
// PlayerControls observe it. Each player defines its own holder of this class (workout session, prescriptions).
class PlaybackStatus : public Notifier<PlaybackState> {
public:
    PlaybackState build(Ref &) { return PlaybackState{}; }
    void set(const PlaybackState &state) { setState(state); }
};

using PlaybackStatusProvider = NotifierProvider<PlaybackStatus>;

} // namespace kinu
