#pragma once

#include "outcome_waiters.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QVideoFrame;
class QVideoSink;

namespace kinu {

// How a player behaves towards the rest of the device.
struct VideoPlayerOptions {
    // Let other apps' audio go on while a video plays. Desktop and mobile Qt have no audio-session switch for it;
    // the module's videos are muted, so they never take the audio focus anyway.
    bool mixWithOthers = true;
    // Keep playing while the application is in the background. Off: a playing video pauses when the application
    // leaves the foreground, and plays again when it comes back.
    bool allowBackgroundPlayback = false;
};

// A video player for one address (a network URL or a local file), behind which sits QtMultimedia or a fake.
//
// The state lives here and is published as properties, so QML can bind to it; implementations only carry out
// the commands and report what happened through the protected setters. Every command is ignored once the player
// is released, and all but release() are ignored until it is initialised.
class VideoPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY initializedChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool looping READ isLooping NOTIFY loopingChanged)
    Q_PROPERTY(qreal volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(bool released READ isReleased NOTIFY releasedChanged)

public:
    VideoPlayer(QUrl source, VideoPlayerOptions options, QObject *parent = nullptr);
    ~VideoPlayer() override;

    const QUrl &source() const { return m_source; }
    const VideoPlayerOptions &options() const { return m_options; }

    // Opens the media; when it completes, the duration and the aspect ratio are known and commands work.
    // Fails with a KinuException when the media cannot be played (or the player is released meanwhile).
    QCoro::Task<> initialize();

    void play();
    void pause();
    void seekTo(qint64 positionMs);
    void setLooping(bool looping);
    void setVolume(qreal volume);
    // Stops and frees the media and the decoder; the player does nothing afterwards.
    void release();

    bool isInitialized() const { return m_initialized; }
    bool isPlaying() const { return m_playing; }
    bool isLooping() const { return m_looping; }
    qreal volume() const { return m_volume; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    // Width over height of the picture; 1 until the size is known.
    qreal aspectRatio() const { return m_aspectRatio; }
    bool isReleased() const { return m_released; }

    // Views that show this player's frames: one player can be shown by several views at once.
    void attachVideoSink(QVideoSink *sink);
    void detachVideoSink(QVideoSink *sink);
    QList<QVideoSink *> videoSinks() const;

signals:
    void initializedChanged();
    void playingChanged();
    void loopingChanged();
    void volumeChanged();
    void positionChanged();
    void durationChanged();
    void aspectRatioChanged();
    void releasedChanged();

protected:
    // The commands, as carried out by an implementation.
    virtual void startInitialization() = 0;
    virtual void doPlay() = 0;
    virtual void doPause() = 0;
    virtual void doSeek(qint64 positionMs) = 0;
    virtual void doSetLooping(bool looping) = 0;
    virtual void doSetVolume(qreal volume) = 0;
    virtual void doRelease() = 0;

    // What an implementation reports.
    void initializationSucceeded();
    void initializationFailed(const QString &message);
    void reportPlaying(bool playing);
    void reportPosition(qint64 positionMs);
    void reportDuration(qint64 durationMs);
    void reportVideoSize(int width, int height);
    void deliverFrame(const QVideoFrame &frame);

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    QUrl m_source;
    VideoPlayerOptions m_options;
    bool m_initStarted = false;
    bool m_initialized = false;
    QString m_initError;
    OutcomeWaiters m_initWaiters;
    bool m_playing = false;
    bool m_looping = false;
    qreal m_volume = 1.0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    qreal m_aspectRatio = 1.0;
    bool m_released = false;
    bool m_pausedForBackground = false;
    QList<QPointer<QVideoSink>> m_sinks;
};

// Players are QObjects shared between holders and views; they are deleted on a later turn of the event loop so
// that dropping the last reference inside one of their own signals is safe.
template<class Player, class... Args>
std::shared_ptr<Player> makeVideoPlayer(Args &&...args)
{
    return std::shared_ptr<Player>(new Player(std::forward<Args>(args)...), [](Player *p) { p->deleteLater(); });
}

} // namespace kinu
