#pragma once

#include "container.h"
#include "kinu_exception.h"
#include "video_player.h"

#include <QCoroTask>

#include <memory>

namespace kinu {

// Makes the video player for a URL. The module entry installs the real one (CachedVideoPlayerService) as an
// override; tests install fakes.
class VideoPlayerService {
public:
    virtual ~VideoPlayerService() = default;
    // A player for the URL, not yet initialised. Fails with "Failed to load video".
    virtual QCoro::Task<std::shared_ptr<VideoPlayer>> getControllerForVideo(QString url) = 0;
};

// No working default: the module must say which service it uses, so a missing override fails loudly.
inline const Provider<std::shared_ptr<VideoPlayerService>> videoPlayerRepositoryProvider(
    "videoPlayerRepositoryProvider", Lifetime::KeepAlive, [](Ref &) -> std::shared_ptr<VideoPlayerService> {
        throw KinuException(QStringLiteral("videoPlayerRepositoryProvider is not implemented: override it with a CachedVideoPlayerService"));
    });

} // namespace kinu
