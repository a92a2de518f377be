#pragma once

namespace kinu {

// Prepares the device for spoken cues. Phones have an audio session to set for speech (its category, the audio
// focus, what happens when another app speaks); desktop systems have none: their mixer plays every application's
// sound on the default output, side by side. So here it only says so in the log, once per process.
void configureSpokenAudioSession();

} // namespace kinu
