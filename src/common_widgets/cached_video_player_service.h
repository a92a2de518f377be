#pragma once

#include "media_cache.h"
#include "video_player_service.h"

#include <functional>

namespace kinu {

// Plays a video from the media cache when it is there; otherwise streams it from the network while the cache
// downloads it in the background for next time. A cached file is used whatever its age.
class CachedVideoPlayerService final : public VideoPlayerService {
public:
    using PlayerFactory = std::function<std::shared_ptr<VideoPlayer>(const QUrl &source, const VideoPlayerOptions &options)>;

    // Mixing with other audio on, background playback off.
    static VideoPlayerOptions defaultOptions() { return VideoPlayerOptions{true, false}; }
    // QtMultimedia players.
    static PlayerFactory qtPlayers();

    CachedVideoPlayerService(std::shared_ptr<MediaCache> cache, VideoPlayerOptions options = defaultOptions(),
                             PlayerFactory makePlayer = qtPlayers());

    QCoro::Task<std::shared_ptr<VideoPlayer>> getControllerForVideo(QString url) override;

    const VideoPlayerOptions &options() const { return m_options; }

private:
    std::shared_ptr<MediaCache> m_cache;
    VideoPlayerOptions m_options;
    PlayerFactory m_makePlayer;
};

// The override the module entry installs: a CachedVideoPlayerService on the module's media cache.
Override cachedVideoPlayerServiceOverride();

} // namespace kinu
