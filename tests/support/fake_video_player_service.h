/*
 * Answers requests for a video with a fake player, or with an exception for URLs the test marks as
 * failing. Tests set the outcome per URL beforehand, then reach the players through weak
 * references.
 */
#pragma once

#include "fake_video_player.h"
#include "video_player_service.h"

#include <QMap>

namespace kinu::testing {

// A video player service that hands out fake players and remembers them.
class FakeVideoPlayerService final : public VideoPlayerService {
public:
    QCoro::Task<std::shared_ptr<VideoPlayer>> getControllerForVideo(QString url) override
    {
        // Noted before the failure check, so failed requests are listed too, and `requested` can
        // be longer than `made`.
        requested << url;
        // Thrown inside a coroutine, so the exception reaches the caller when it awaits the task.
        if (failingUrls.contains(url))
            throw KinuException(QStringLiteral("Failed to load video"));
        auto player = makeVideoPlayer<FakeVideoPlayer>(QUrl(url), VideoPlayerOptions{},
                                                       initialization.value(url, FakeVideoPlayer::Initialization::SucceedSoon));
        // Held weakly, so a test can see when its users let the player go.
        made.append(player);
        co_return player;
    }

    // The players made so far, in order (null once deleted).
    FakeVideoPlayer *player(int i) const { return made.value(i).lock().get(); }
    std::weak_ptr<FakeVideoPlayer> weakPlayer(int i) const { return made.value(i); }

    QStringList requested;
    QStringList failingUrls;
    QMap<QString, FakeVideoPlayer::Initialization> initialization;
    QList<std::weak_ptr<FakeVideoPlayer>> made;
};

inline Override overrideWith(const std::shared_ptr<FakeVideoPlayerService> &service)
{
    return Override::value<std::shared_ptr<VideoPlayerService>>(videoPlayerRepositoryProvider, service);
}

} // namespace kinu::testing
