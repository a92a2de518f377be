#pragma once

#include "audio_player.h"
#include "container.h"
#include "kinu_exception.h"

#include <memory>

namespace kinu {

// Makes audio players. The module entry installs the QtMultimedia one (QtAudioPlayerService) as an override;
// tests install a fake.
class AudioPlayerService {
public:
    virtual ~AudioPlayerService() = default;
    // A fresh player with no sound loaded.
    virtual std::shared_ptr<AudioPlayer> createPlayer() = 0;
};

// No working default: the module must say which service it uses, so a missing override fails loudly.
inline const Provider<std::shared_ptr<AudioPlayerService>> audioPlayerServiceProvider(
    "audioPlayerServiceProvider", Lifetime::KeepAlive, [](Ref &) -> std::shared_ptr<AudioPlayerService> {
        throw KinuException(QStringLiteral("audioPlayerServiceProvider is not implemented: override it with a QtAudioPlayerService"));
    });

} // namespace kinu
