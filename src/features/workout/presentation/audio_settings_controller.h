#pragma once

#include "audio_settings.h"
#include "container.h"

namespace kinu {

// The user's sound-cue switches for workout sessions. Kept for the module's life, in memory only: a new visit
// of the host does not reset them. Each operation flips one switch.
class AudioSettingsController : public Notifier<AudioSettings> {
public:
    AudioSettings build(Ref &) { return AudioSettings{}; }

    void setAudioName();
    void setTimingCues();
    void setFormTips();
};

// The workout session's switches. Another player with switches of its own (the prescriptions player) gets a
// second definition on the same class, e.g.
//     inline const NotifierProvider<AudioSettingsController> prescriptionAudioSettingsControllerProvider(
//         "prescriptionAudioSettingsControllerProvider", Lifetime::KeepAlive);
// Two definitions are two independent holders.
inline const NotifierProvider<AudioSettingsController> audioSettingsControllerProvider("audioSettingsControllerProvider",
                                                                                       Lifetime::KeepAlive);

} // namespace kinu
