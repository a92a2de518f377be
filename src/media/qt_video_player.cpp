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
    : VideoPlayer(std::move(source), options, parent), m_sink(new QVideoSink(this))
{
    // The size comes from the frame itself: in Qt 6.4 QVideoSink emits its change signals while holding its lock,
    // so asking the sink for its size from a slot would deadlock.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (frame.isValid())
            reportVideoSize(frame.width(), frame.height());
        deliverFrame(frame);
    });
    makePlayer();
}

void QtVideoPlayer::makePlayer()
{
    // No audio output until a volume above 0 is asked for: a player without one decodes no sound, and making one
    // probes the sound devices (PulseAudio, ALSA, ...), which holds a muted video's first frame back for nothing.
    m_player = new QMediaPlayer(this);
    if (m_audio)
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
    if (!m_audio) {
        if (volume <= 0)
            return;
        m_audio = new QAudioOutput(this);
        reopenWithSound();
    }
    m_audio->setVolume(float(volume));
    m_audio->setMuted(volume <= 0);
}

void QtVideoPlayer::reopenWithSound()
{
    // QtMultimedia 6.4 takes an audio output only before it opens the media: one added to an opened player stalls
    // it. So a new player with the output opens the media again, at the same place and in the same state.
    const qint64 position = m_player->position();
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    const int loops = m_player->loops();
    tearDownMediaPlayer(m_player, this);
    makePlayer();
    m_player->setLoops(loops);
    m_player->setSource(source());
    if (position > 0)
        m_player->setPosition(position);
    if (playing)
        m_player->play();
}

void QtVideoPlayer::doRelease() { tearDownMediaPlayer(m_player, this); }

} // namespace kinu
