/*
 * Plays one sound with a QMediaPlayer and passes what happens to it on to the AudioPlayer base.
 * Setting the source starts the loading; the status handler then reports its success or failure
 * and, later, the end of playback. Errors reach the base as playback or load failures, depending
 * on whether the sound was already loaded.
 */
#include "qt_audio_player.h"

#include "logging.h"
#include "media_player_teardown.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaPlayer>

namespace kinu {

namespace {
// Without an output device the players play silently and report nothing wrong; said once per process.
void noteMissingOutputDevice(const QAudioOutput &output)
{
    // The flag is set only once a device is found missing, so a player made later without one can
    // still log the line.
    static bool noted = false;
    if (output.device().isNull() && !std::exchange(noted, true))
        qCWarning(lcMedia) << "no audio output device: sounds play silently";
}
} // namespace

QtAudioPlayer::QtAudioPlayer(QObject *parent) : AudioPlayer(parent), m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this))
{
    noteMissingOutputDevice(*m_audio);
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { reportDuration(ms); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &detail) {
        if (isLoaded()) {
            reportPlaybackError(detail);
        } else {
            qCDebug(lcMedia) << "sound not loaded:" << detail;
            loadFailed(QStringLiteral("Failed to load sound"));
        }
    });
}

QtAudioPlayer::~QtAudioPlayer()
{
    // Released here because virtual calls made from the base destructor no longer reach this
    // class's doRelease().
    release();
}

void QtAudioPlayer::startLoading(const QUrl &source)
{
    m_player->setSource(source);
    // A status already reached when setSource() returns is handled here, without waiting for a
    // signal.
    onMediaStatusChanged();
}

void QtAudioPlayer::onMediaStatusChanged()
{
    if (!m_player)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
        // Only LoadedMedia means the sound was understood; its length is known by then.
        reportDuration(m_player->duration());
        loadSucceeded();
        break;
    case QMediaPlayer::InvalidMedia:
        loadFailed(QStringLiteral("Failed to load sound"));
        break;
    case QMediaPlayer::EndOfMedia:
        reportFinished();
        break;
    default:
        break;
    }
}

void QtAudioPlayer::doPlay() { m_player->play(); }

void QtAudioPlayer::doPause() { m_player->pause(); }

void QtAudioPlayer::doStop() { m_player->stop(); }

void QtAudioPlayer::doSeekToStart() { m_player->setPosition(0); }

void QtAudioPlayer::doRelease() { tearDownMediaPlayer(m_player, this); }

} // namespace kinu
