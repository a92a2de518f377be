#include "qt_video_player.h"

#include "logging.h"
#include "media_player_teardown.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace kinu {

QtVideoPlayer::QtVideoPlayer(QUrl source, VideoPlayerOptions options, QObject *parent)
    : VideoPlayer(std::move(source), options, parent),
      m_player(new QMediaPlayer(this)),
      m_audio(new QAudioOutput(this)),
      m_sink(new QVideoSink(this))
{
    m_audio->setMuted(true);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);

    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtVideoPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &detail) {
        qCWarning(lcMedia) << "video player error:" << detail;
        initializationFailed(QStringLiteral("Failed to load video"));
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { reportPlaying(state == QMediaPlayer::PlayingState); });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { reportPosition(ms); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { reportDuration(ms); });
    // The size comes from the frame itself: in Qt 6.4 QVideoSink emits its change signals while holding its lock,
    // so asking the sink for its size from a slot would deadlock.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (frame.isValid())
            reportVideoSize(frame.width(), frame.height());
        deliverFrame(frame);
    });
}

QtVideoPlayer::~QtVideoPlayer()
{
    release();
}

void QtVideoPlayer::startInitialization()
{
    m_player->setSource(source());
    onMediaStatusChanged();
}

void QtVideoPlayer::onMediaStatusChanged()
{
    if (!m_player)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia: {
        // Only LoadedMedia means the media was understood: a stream reports buffering before it is even parsed.
        // The picture size is in the metadata by then; the frames confirm it.
        const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
        if (size.isValid())
            reportVideoSize(size.width(), size.height());
        reportDuration(m_player->duration());
        initializationSucceeded();
        break;
    }
    case QMediaPlayer::InvalidMedia:
        initializationFailed(QStringLiteral("Failed to load video"));
        break;
    default:
        break;
    }
}

void QtVideoPlayer::doPlay() { m_player->play(); }

void QtVideoPlayer::doPause() { m_player->pause(); }

void QtVideoPlayer::doSeek(qint64 positionMs) { m_player->setPosition(positionMs); }

void QtVideoPlayer::doSetLooping(bool looping) { m_player->setLoops(looping ? QMediaPlayer::Infinite : 1); }

void QtVideoPlayer::doSetVolume(qreal volume)
{
    m_audio->setVolume(float(volume));
    m_audio->setMuted(volume <= 0);
}

void QtVideoPlayer::doRelease() { tearDownMediaPlayer(m_player, this); }

} // namespace kinu
