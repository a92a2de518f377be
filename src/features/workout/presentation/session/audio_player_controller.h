#pragma once

#include "audio_settings_controller.h"
#include "cue_player.h"

namespace kinu {

// The workout session's switches of its sound cues.
inline const AudioSettingsProvider audioSettingsControllerProvider("audioSettingsControllerProvider", Lifetime::KeepAlive);

// The sound cues of a workout session, on its own switches: the welcome, each exercise's name, its form tips
// three seconds in, the half-way and countdown sounds and the completion sound. The session invalidates it when
// it ends, which releases the players.
class AudioPlayerController : public CuePlayer {
public:
    QCoro::Task<bool> build(Ref &ref)
    {
        return setUp(ref, audioSettingsControllerProvider,
                     {TimingSound::Welcome, TimingSound::HalfWay, TimingSound::Countdown, TimingSound::Complete});
    }
};

inline const NotifierProvider<AudioPlayerController> audioPlayerControllerProvider("audioPlayerControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
