#include "video_player_notifier.h"

#include "video_holds.h"
#include "video_player_service.h"

namespace kinu {

namespace {

// The player a build is making, released when the build's holder is disposed or rebuilt, including while the
// build is still waiting for it.
class PlayerLease {
public:
    // Takes the player; false (and the player released) when the holder is already gone.
    bool hold(std::shared_ptr<VideoPlayer> player)
    {
        if (m_ended) {
            player->release();
            return false;
        }
        m_player = std::move(player);
        return true;
    }
    void end()
    {
        m_ended = true;
        if (auto player = std::exchange(m_player, nullptr))
            player->release();
    }
    bool ended() const { return m_ended; }

private:
    std::shared_ptr<VideoPlayer> m_player;
    bool m_ended = false;
};

} // namespace

QCoro::Task<std::shared_ptr<VideoPlayer>> VideoPlayerNotifier::build(Ref &ref, const QString &urlArgument)
{
    // `ref`, the argument and `this` belong to the holder, which may be gone once this coroutine has waited:
    // everything needed later is copied before the first co_await.
    const QString url = urlArgument;
    auto lease = std::make_shared<PlayerLease>();
    ref.onDispose([lease] { lease->end(); });
    const std::shared_ptr<VideoPlayerService> service = ref.read(videoPlayerRepositoryProvider);
    const std::shared_ptr<VideoHolds> holds = ref.read(videoHoldsProvider);

    std::shared_ptr<VideoPlayer> player = co_await service->getControllerForVideo(url);
    if (!lease->hold(player))
        throw KinuException(QStringLiteral("The video is no longer shown"));
    // A hold that comes or goes while the player loads or plays reaches it; the connection ends with the player.
    QObject::connect(holds.get(), &VideoHolds::heldChanged, player.get(), [raw = player.get(), url](const QString &changed, bool held) {
        if (changed == url)
            held ? raw->pause() : raw->play();
    });
    try {
        co_await player->initialize();
    } catch (...) {
        player->release();
        throw;
    }
    if (lease->ended())
        throw KinuException(QStringLiteral("The video is no longer shown"));
    player->setLooping(true);
    player->setVolume(0);
    // A video whose step was paused while it loaded shows its first frame and waits.
    if (!holds->isHeld(url))
        player->play();
    co_return player;
}

VideoPlayer *VideoPlayerNotifier::readyPlayer() const
{
    if (!hasState())
        return nullptr;
    const auto &current = state();
    if (!current.hasValue() || current.isRefreshing())
        return nullptr;
    VideoPlayer *player = current.value()->get();
    return player && player->isInitialized() && !player->isReleased() ? player : nullptr;
}

void VideoPlayerNotifier::play()
{
    if (VideoPlayer *player = readyPlayer())
        player->play();
}

void VideoPlayerNotifier::pause()
{
    if (VideoPlayer *player = readyPlayer())
        player->pause();
}

void VideoPlayerNotifier::reset()
{
    if (VideoPlayer *player = readyPlayer()) {
        player->seekTo(0);
        player->play();
    }
}

} // namespace kinu
