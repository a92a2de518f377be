/*
 * Simulates a video player by recording each command and reporting its effect straight back to the
 * base class, so no media is needed. Only initialisation can be put off, either to the event loop
 * or until the test finishes it.
 */
#include "fake_video_player.h"

#include <QTimer>

namespace kinu {

FakeVideoPlayer::FakeVideoPlayer(QUrl source, VideoPlayerOptions options, Initialization initialization, QObject *parent)
    : VideoPlayer(std::move(source), options, parent), m_initialization(initialization)
{
}

void FakeVideoPlayer::finishInitialization(int width, int height)
{
    // Size and duration are reported first, so they are already there when success is announced.
    reportVideoSize(width, height);
    reportDuration(2000);
    initializationSucceeded();
}

void FakeVideoPlayer::failInitialization(const QString &message)
{
    initializationFailed(message);
}

void FakeVideoPlayer::startInitialization()
{
    m_commands << QStringLiteral("initialize");
    switch (m_initialization) {
    case Initialization::SucceedSoon:
        // With the player as context, the timer's call is dropped if the player is deleted first.
        // The test needs a running event loop for either timed outcome.
        QTimer::singleShot(0, this, [this] { finishInitialization(); });
        break;
    case Initialization::FailSoon:
        QTimer::singleShot(0, this, [this] { failInitialization(QStringLiteral("Failed to load video")); });
        break;
    case Initialization::Manual:
        break;
    }
}

void FakeVideoPlayer::doPlay()
{
    m_commands << QStringLiteral("play");
    reportPlaying(true);
}

void FakeVideoPlayer::doPause()
{
    m_commands << QStringLiteral("pause");
    reportPlaying(false);
}

void FakeVideoPlayer::doSeek(qint64 positionMs)
{
    m_commands << QStringLiteral("seekTo(%1)").arg(positionMs);
    // The requested position is reported unchanged, without limiting it to the duration.
    reportPosition(positionMs);
}

void FakeVideoPlayer::doSetLooping(bool looping)
{
    m_commands << QStringLiteral("setLooping(%1)").arg(looping ? QStringLiteral("true") : QStringLiteral("false"));
}

void FakeVideoPlayer::doSetVolume(qreal volume)
{
    m_commands << QStringLiteral("setVolume(%1)").arg(volume);
}

void FakeVideoPlayer::doRelease()
{
    m_commands << QStringLiteral("release");
}

} // namespace kinu
