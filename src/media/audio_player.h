#pragma once

#include "outcome_waiters.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>

namespace kinu {

// One sound (a module asset in the Qt resources or a local file), behind which sits QtMultimedia or a fake.
// Several players can sound at once.
//
// The state lives here; implementations only carry out the commands and report what happened through the
// protected functions, so every implementation behaves the same towards its callers:
// - play() before the sound has loaded is remembered and carried out once it has; stop() and pause() before then
//   take that request back (pause() keeps it as a paused play that the next play() resumes);
// - a sound that played to its end starts again from the beginning on the next play();
// - every command does nothing once the player is released.
// A playback error is logged once per player and stops the player; it is never thrown.
class AudioPlayer : public QObject {
    Q_OBJECT

public:
    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

    // Opens the sound; completes when it is ready to play. A player holds one sound: loading it again joins the
    // first load, loading another fails. Fails with a KinuException when the sound cannot be played or the player
    // is released meanwhile.
    QCoro::Task<> load(QUrl source);

    // Plays from where the sound stands.
    void play();
    void pause();
    // Stops and rewinds to the start.
    void stop();
    void seekToStart();
    // Stops and frees the sound and its decoder; the player does nothing afterwards.
    void release();

    const QUrl &source() const { return m_source; }
    bool isLoaded() const { return m_loaded; }
    bool isPlaying() const { return m_state == State::Playing; }
    // Sounding, or asked to play and waiting for its load.
    bool isPlayRequested() const { return m_state == State::Playing || m_state == State::Waiting; }
    // Paused by pause(), whether it was sounding or only asked to play before its load completed.
    bool isPaused() const { return m_state == State::Paused; }
    bool isReleased() const { return m_released; }
    // The length of the sound; 0 while unknown.
    qint64 durationMs() const { return m_durationMs; }

signals:
    // The sound played to its end.
    void finished();

protected:
    // The commands, as carried out by an implementation; called only once the sound has loaded (but release).
    virtual void startLoading(const QUrl &source) = 0;
    virtual void doPlay() = 0;
    virtual void doPause() = 0;
    virtual void doStop() = 0;
    virtual void doSeekToStart() = 0;
    virtual void doRelease() = 0;

    // What an implementation reports.
    void loadSucceeded();
    void loadFailed(const QString &message);
    void reportDuration(qint64 durationMs);
    void reportFinished();
    void reportPlaybackError(const QString &detail);

private:
    enum class State { Stopped, Waiting, Playing, Paused };

    QUrl m_source;
    bool m_loadStarted = false;
    bool m_loaded = false;
    QString m_loadError;
    OutcomeWaiters m_loadWaiters;
    // Waiting: play() came before the sound loaded.
    State m_state = State::Stopped;
    bool m_atEnd = false;
    bool m_released = false;
    bool m_errorLogged = false;
    qint64 m_durationMs = 0;
};

// Players are QObjects shared between holders; they are deleted on a later turn of the event loop so that dropping
// the last reference inside one of their own signals is safe.
template<class Player, class... Args>
std::shared_ptr<Player> makeAudioPlayer(Args &&...args)
{
    return std::shared_ptr<Player>(new Player(std::forward<Args>(args)...), [](Player *p) { p->deleteLater(); });
}

} // namespace kinu
