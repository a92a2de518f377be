#pragma once

#include "audio_settings.h"
#include "container.h"

namespace kinu {

// The user's sound-cue switches of one player (workout sessions, prescriptions). Kept for the module's life, in
// memory only: a new visit of the host does not reset them. Each operation flips one switch.
class AudioSettingsController : public Notifier<AudioSettings> {
public:
    AudioSettings build(Ref &) { return AudioSettings{}; }

    void setAudioName();
    void setTimingCues();
    void setFormTips();
};

// The workout session's switches.
inline const NotifierProvider<AudioSettingsController> audioSettingsControllerProvider("audioSettingsControllerProvider",
                                                                                       Lifetime::KeepAlive);

// The prescription player's switches: the same class, a second definition, so an independent holder. Switching
// a cue off for prescriptions leaves the workout's switches as they are, and the other way round.
using PrescriptionAudioSettingsController = AudioSettingsController;
inline const NotifierProvider<PrescriptionAudioSettingsController> prescriptionAudioSettingsControllerProvider(
    "prescriptionAudioSettingsControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
