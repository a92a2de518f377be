/*
 * Answers a request for a video player: the address is parsed, the media cache is asked for a
 * local file, and the injected factory builds a player on that file or on the network address. The
 * coroutine never suspends, so the lookup, the prefetch and the building of the player all happen
 * within the call.
 */
#include "cached_video_player_service.h"

#include "logging.h"
#include "media_address.h"
#include "media_cache_provider.h"
#include "qt_video_player.h"

namespace kinu {

CachedVideoPlayerService::PlayerFactory CachedVideoPlayerService::qtPlayers()
{
    return [](const QUrl &source, const VideoPlayerOptions &options) -> std::shared_ptr<VideoPlayer> {
        return makeVideoPlayer<QtVideoPlayer>(source, options);
    };
}

CachedVideoPlayerService::CachedVideoPlayerService(std::shared_ptr<MediaCache> cache, VideoPlayerOptions options, PlayerFactory makePlayer)
    : m_cache(std::move(cache)), m_options(options), m_makePlayer(std::move(makePlayer))
{
}

QCoro::Task<std::shared_ptr<VideoPlayer>> CachedVideoPlayerService::getControllerForVideo(QString url)
{
    // Nothing here waits, so the service is used only before this coroutine first returns.
    std::shared_ptr<VideoPlayer> player;
    try {
        const std::optional<QUrl> parsed = mediaAddress(url);
        if (!parsed)
            throw KinuException(QStringLiteral("not a video address"));
        const QUrl &address = *parsed;
        if (const auto local = m_cache->lookup(address)) {
            qCDebug(lcMedia) << "playing a cached video";
            player = m_makePlayer(QUrl::fromLocalFile(*local), m_options);
        } else {
            // Streams now; the cached copy is for the next showing, so its outcome does not matter here.
            m_cache->prefetch(address);
            player = m_makePlayer(address, m_options);
        }
    } catch (const std::exception &e) {
        qCWarning(lcMedia) << "no video player:" << e.what();
    }
    // Also reached when the factory returned null without throwing, so a caller gets either a
    // usable pointer or this one exception; the particular reason goes to the log only.
    if (!player)
        throw KinuException(QStringLiteral("Failed to load video"));
    co_return player;
}

// Only the cache is passed on, so the service made here keeps the default options and the
// QtMultimedia factory.
Override cachedVideoPlayerServiceOverride()
{
    return Override::with<std::shared_ptr<VideoPlayerService>>(videoPlayerRepositoryProvider, [](Ref &ref) -> std::shared_ptr<VideoPlayerService> {
        return std::make_shared<CachedVideoPlayerService>(ref.read(mediaCacheProvider));
    });
}

} // namespace kinu
