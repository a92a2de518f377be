#pragma once

#include "audio_settings_controller.h"
#include "cue_player.h"

namespace kinu {

// The prescription player's switches of its sound cues, apart from the workout session's.
using PrescriptionAudioSettingsController = AudioSettingsController;
inline const AudioSettingsProvider prescriptionAudioSettingsControllerProvider("prescriptionAudioSettingsControllerProvider",
                                                                               Lifetime::KeepAlive);

// The sound cues of the prescription player, on its own switches: each exercise's name followed by its form tips,
// and the half-way and countdown sounds. The player invalidates it when its screen goes, which releases the
// players.
class PrescriptionAudioPlayerController : public CuePlayer {
public:
    QCoro::Task<bool> build(Ref &ref)
    {
        return setUp(ref, prescriptionAudioSettingsControllerProvider, {TimingSound::HalfWay, TimingSound::Countdown});
    }
};

inline const NotifierProvider<PrescriptionAudioPlayerController> prescriptionAudioPlayerControllerProvider(
    "prescriptionAudioPlayerControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
