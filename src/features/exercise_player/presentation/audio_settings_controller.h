#pragma once

#include "audio_settings.h"
#include "container.h"

namespace kinu {

// The user's sound-cue switches of one player. Each player defines its own holder of this class, kept for the
// module's life, in memory only (a new visit of the host does not reset them), so switching a cue off for one
// player leaves the other's as they are. Each operation flips one switch.
class AudioSettingsController : public Notifier<AudioSettings> {
public:
    AudioSettings build(Ref &) { return AudioSettings{}; }

    void setAudioName();
    void setTimingCues();
    void setFormTips();
};

using AudioSettingsProvider = NotifierProvider<AudioSettingsController>;

} // namespace kinu
