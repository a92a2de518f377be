#pragma once

#include "container.h"
#include "video_player.h"

#include <memory>

namespace kinu {

// The shared video player of one URL: every component and operation naming the URL uses this one player.
// Building it asks the video player service for a player, initialises it and starts it looped and muted, unless
// the address is held (VideoHolds): then it stays paused until the hold goes.
// The player is released when the holder goes (no component observes it any more).
class VideoPlayerNotifier : public AsyncNotifier<std::shared_ptr<VideoPlayer>> {
public:
    QCoro::Task<std::shared_ptr<VideoPlayer>> build(Ref &ref, const QString &url);

    // Each acts on a ready player and does nothing while it loads or when loading failed.
    void play();
    void pause();
    // Back to the start, then play.
    void reset();

private:
    VideoPlayer *readyPlayer() const;
};

inline const NotifierProviderFamily<VideoPlayerNotifier, QString> videoPlayerNotifierProvider("videoPlayerNotifierProvider",
                                                                                             Lifetime::AutoDispose);

} // namespace kinu
