/*
 * Hands out QtAudioPlayer objects built by makeAudioPlayer as shared pointers to the AudioPlayer
 * base.
 */
#pragma once

#include "audio_player_service.h"
#include "qt_audio_player.h"

namespace kinu {

// QtMultimedia players.
class QtAudioPlayerService final : public AudioPlayerService {
public:
    std::shared_ptr<AudioPlayer> createPlayer() override { return makeAudioPlayer<QtAudioPlayer>(); }
};

} // namespace kinu
