/*
 * Turns requests from callers and reports from an implementation into changes of one shared state,
 * and calls the do… hooks only when that state allows it. A load() caller waits until
 * loadSucceeded(), loadFailed(), release() or the destructor settles the waiters. A release or a
 * failed load is final, since nothing here clears either mark.
 */
#include "audio_player.h"

#include "kinu_exception.h"
#include "logging.h"

namespace kinu {

namespace {
const QString kReleased = QStringLiteral("The sound was released");
}

AudioPlayer::AudioPlayer(QObject *parent) : QObject(parent) {}

AudioPlayer::~AudioPlayer()
{
    // A coroutine still waiting for the load learns that it failed.
    m_loadWaiters.settle(kReleased);
}

QCoro::Task<> AudioPlayer::load(QUrl source)
{
    if (m_released)
        throw KinuException(kReleased);
    // Tests the start of the load, not its end, so a different address is refused even while the
    // first one is still loading.
    if (m_loadStarted && source != m_source)
        throw KinuException(QStringLiteral("An audio player holds one sound"));
    if (m_loaded)
        co_return;
    if (!m_loadError.isEmpty())
        throw KinuException(m_loadError);
    auto awaiter = m_loadWaiters.awaiter();
    if (!m_loadStarted) {
        m_loadStarted = true;
        m_source = source;
        startLoading(source);
    }
    // startLoading() may have settled at once.
    if (m_loaded)
        co_return;
    if (!m_loadError.isEmpty())
        throw KinuException(m_loadError);
    const QString error = co_await awaiter;
    if (!error.isEmpty())
        throw KinuException(error);
}

void AudioPlayer::play()
{
    if (m_released || !m_loadError.isEmpty())
        return;
    if (!m_loaded) {
        m_state = State::Waiting;
        return;
    }
    // Only a finished sound is rewound; a paused one resumes where it stands.
    if (m_atEnd)
        doSeekToStart();
    m_atEnd = false;
    m_state = State::Playing;
    doPlay();
}

void AudioPlayer::pause()
{
    if (m_state == State::Waiting) {
        m_state = State::Paused;
    } else if (m_state == State::Playing) {
        m_state = State::Paused;
        doPause();
    }
}

void AudioPlayer::stop()
{
    // A play paused before its load finished gives Paused with m_loaded false, so doStop() is not
    // called and only the state changes.
    const bool sounding = m_state == State::Playing || (m_state == State::Paused && m_loaded);
    m_state = State::Stopped;
    if (sounding) {
        m_atEnd = false;
        doStop();
    }
}

void AudioPlayer::seekToStart()
{
    if (m_released || !m_loaded)
        return;
    m_atEnd = false;
    doSeekToStart();
}

void AudioPlayer::release()
{
    if (m_released)
        return;
    // Set before doRelease(), so whatever the implementation reports during that call is ignored.
    m_released = true;
    m_state = State::Stopped;
    doRelease();
    m_loadWaiters.settle(kReleased);
}

void AudioPlayer::loadSucceeded()
{
    if (m_loaded || m_released || !m_loadError.isEmpty())
        return;
    m_loaded = true;
    // A play that came while loading starts now.
    if (m_state == State::Waiting) {
        m_state = State::Playing;
        doPlay();
    }
    m_loadWaiters.settle(QString());
}

void AudioPlayer::loadFailed(const QString &message)
{
    if (m_loaded || m_released || !m_loadError.isEmpty())
        return;
    // Empty text means success to the waiters and in load(), so a failure without a message must
    // be given one.
    m_loadError = message.isEmpty() ? QStringLiteral("Failed to load sound") : message;
    m_state = State::Stopped;
    m_loadWaiters.settle(m_loadError);
}

void AudioPlayer::reportDuration(qint64 durationMs)
{
    if (m_released)
        return;
    m_durationMs = std::max<qint64>(0, durationMs);
}

void AudioPlayer::reportFinished()
{
    // A finish reported after pause() or stop() is dropped.
    if (m_released || m_state != State::Playing)
        return;
    // State and end mark are set before the signal, so a slot may call play() and start again from
    // the beginning.
    m_state = State::Stopped;
    m_atEnd = true;
    emit finished();
}

void AudioPlayer::reportPlaybackError(const QString &detail)
{
    if (m_released)
        return;
    if (!m_errorLogged) {
        m_errorLogged = true;
        qCWarning(lcMedia) << "sound playback failed:" << detail;
    } else {
        qCDebug(lcMedia) << "sound playback failed again:" << detail;
    }
    m_state = State::Stopped;
}

} // namespace kinu
