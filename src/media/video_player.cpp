/*
 * Keeps the published state of one video and stands between its callers and the implementation
 * that decodes it. A command passes the released and initialised checks here, then goes to the
 * matching do... method; results come back through the report... methods, which signal only real
 * changes. Coroutines in initialize() wait in m_initWaiters until the implementation reports
 * success or failure, or the player is released. Frames fan out to the attached sinks.
 */
#include "video_player.h"

#include "gui_application.h"
#include "kinu_exception.h"
#include "logging.h"

#include <QVideoFrame>
#include <QVideoSink>

namespace kinu {

VideoPlayer::VideoPlayer(QUrl source, VideoPlayerOptions options, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_options(options)
{
    if (QGuiApplication *app = guiApplication(); app && !m_options.allowBackgroundPlayback)
        connect(app, &QGuiApplication::applicationStateChanged, this, &VideoPlayer::onApplicationStateChanged);
}

// Virtual calls no longer reach the implementation here, so QtVideoPlayer calls release() from its
// own destructor.
VideoPlayer::~VideoPlayer()
{
    // A coroutine still waiting for initialisation learns that it failed.
    m_initWaiters.settle(QStringLiteral("The video player was released"));
}

QCoro::Task<> VideoPlayer::initialize()
{
    if (m_released)
        throw KinuException(QStringLiteral("The video player was released"));
    if (m_initialized)
        co_return;
    if (!m_initError.isEmpty())
        throw KinuException(m_initError);
    // Callers that arrive while the media is opening skip the start and wait for the same outcome.
    auto awaiter = m_initWaiters.awaiter();
    if (!m_initStarted) {
        m_initStarted = true;
        startInitialization();
    }
    // startInitialization() may have settled at once.
    if (m_initialized)
        co_return;
    if (!m_initError.isEmpty())
        throw KinuException(m_initError);
    // The player may be gone once this resumes, so only the local error is read from here on.
    const QString error = co_await awaiter;
    if (!error.isEmpty())
        throw KinuException(error);
}

void VideoPlayer::play()
{
    if (m_released || !m_initialized)
        return;
    // An explicit command cancels the pending resume, so returning to the foreground does not
    // override it.
    m_pausedForBackground = false;
    doPlay();
}

void VideoPlayer::pause()
{
    if (m_released || !m_initialized)
        return;
    m_pausedForBackground = false;
    doPause();
}

void VideoPlayer::seekTo(qint64 positionMs)
{
    if (m_released || !m_initialized)
        return;
    doSeek(std::max<qint64>(0, positionMs));
}

void VideoPlayer::setLooping(bool looping)
{
    if (m_released || !m_initialized)
        return;
    doSetLooping(looping);
    if (m_looping != looping) {
        m_looping = looping;
        emit loopingChanged();
    }
}

void VideoPlayer::setVolume(qreal volume)
{
    if (m_released || !m_initialized)
        return;
    volume = std::clamp<qreal>(volume, 0, 1);
    // Passed on even when unchanged: m_volume starts at 1, yet QtVideoPlayer has no audio output
    // until a volume above 0 arrives here.
    doSetVolume(volume);
    if (m_volume != volume) {
        m_volume = volume;
        emit volumeChanged();
    }
}

void VideoPlayer::release()
{
    if (m_released)
        return;
    // Set first, so calls and initialisation reports arriving during the teardown are ignored.
    m_released = true;
    m_sinks.clear();
    doRelease();
    reportPlaying(false);
    m_initWaiters.settle(QStringLiteral("The video player was released"));
    emit releasedChanged();
}

void VideoPlayer::attachVideoSink(QVideoSink *sink)
{
    if (!sink || m_released || m_sinks.contains(sink))
        return;
    m_sinks.append(sink);
}

void VideoPlayer::detachVideoSink(QVideoSink *sink)
{
    m_sinks.removeAll(sink);
}

QList<QVideoSink *> VideoPlayer::videoSinks() const
{
    QList<QVideoSink *> out;
    // A sink destroyed while attached leaves a null QPointer in the list, which is skipped.
    for (const auto &sink : m_sinks)
        if (sink)
            out.append(sink);
    return out;
}

void VideoPlayer::initializationSucceeded()
{
    if (m_initialized || m_released)
        return;
    m_initialized = true;
    // Signalled before settle(), since a resumed coroutine may destroy the player.
    emit initializedChanged();
    m_initWaiters.settle(QString());
}

void VideoPlayer::initializationFailed(const QString &message)
{
    if (m_initialized || m_released || !m_initError.isEmpty())
        return;
    // An empty text means success to the waiters and no failure to initialize(), so a failure must
    // carry some text.
    m_initError = message.isEmpty() ? QStringLiteral("Failed to load video") : message;
    m_initWaiters.settle(m_initError);
}

void VideoPlayer::reportPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    emit playingChanged();
}

void VideoPlayer::reportPosition(qint64 positionMs)
{
    if (m_position == positionMs)
        return;
    m_position = positionMs;
    emit positionChanged();
}

void VideoPlayer::reportDuration(qint64 durationMs)
{
    if (m_duration == durationMs)
        return;
    m_duration = durationMs;
    emit durationChanged();
}

void VideoPlayer::reportVideoSize(int width, int height)
{
    // 1920 by 1080 gives about 1.78; a zero or negative side gives 1, which also keeps the
    // division valid.
    const qreal ratio = (width > 0 && height > 0) ? qreal(width) / height : 1.0;
    if (qFuzzyCompare(m_aspectRatio, ratio))
        return;
    m_aspectRatio = ratio;
    emit aspectRatioChanged();
}

void VideoPlayer::deliverFrame(const QVideoFrame &frame)
{
    for (const auto &sink : std::as_const(m_sinks))
        if (sink)
            sink->setVideoFrame(frame);
}

void VideoPlayer::onApplicationStateChanged(Qt::ApplicationState state)
{
    const bool background = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    if (background && m_playing) {
        qCDebug(lcMedia) << "pausing a video in the background";
        pause();
        // Set after pause(), which clears it. ApplicationInactive neither pauses nor resumes.
        m_pausedForBackground = true;
    } else if (state == Qt::ApplicationActive && m_pausedForBackground) {
        play();
    }
}

} // namespace kinu
