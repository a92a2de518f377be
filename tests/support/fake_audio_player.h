#pragma once

#include "audio_player.h"
#include "audio_player_service.h"
#include "clock.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>

namespace kinu::testing {

class FakeAudioPlayerService;

// A player without sound, for tests: it writes every command it carries out to its service's one log, and
// loads as its service says (at once or after a delay on the module clock, successfully or not).
class FakeAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    explicit FakeAudioPlayer(std::weak_ptr<FakeAudioPlayerService> service);

    // Plays to the end: finished() is emitted.
    void finish();
    // The sound device fails while playing.
    void failPlayback(const QString &detail);

protected:
    void startLoading(const QUrl &source) override;
    void doPlay() override;
    void doPause() override;
    void doStop() override;
    void doSeekToStart() override;
    void doRelease() override;

private:
    void record(const QString &command);
    void completeLoad();

    std::weak_ptr<FakeAudioPlayerService> m_service;
};

// Hands out fake players that share one ordered log of what they carried out: "load <url>", "play <url>",
// "pause <url>", "stop <url>", "seek <url>" (to the start), "release <url>" ("release" alone for a player that
// never loaded). Install it with overrideWith(), which also gives it the container's clock for the load delays.
class FakeAudioPlayerService final : public AudioPlayerService, public std::enable_shared_from_this<FakeAudioPlayerService> {
public:
    std::shared_ptr<AudioPlayer> createPlayer() override;

    // The log entries of one command ("play"), in order, without the command: the URLs.
    QStringList urlsOf(const QString &command) const;
    // The players made so far, in order (null once deleted).
    FakeAudioPlayer *player(int i) const { return made.value(i).lock().get(); }
    // The last player that loaded `url`, if it still exists.
    FakeAudioPlayer *playerFor(const QUrl &url) const;

    QStringList events;

    // How a load goes: done after this long on the clock (zero: at once, inside load()), failed for these URLs,
    // and the length the loaded sound reports.
    Millis loadDelay{0};
    QHash<QUrl, Millis> loadDelays;
    QSet<QUrl> failingUrls;
    qint64 durationMs = 1000;
    QHash<QUrl, qint64> durations;

    Clock *clock = nullptr;
    QList<std::weak_ptr<FakeAudioPlayer>> made;
};

inline Override overrideWith(const std::shared_ptr<FakeAudioPlayerService> &service)
{
    return Override::with<std::shared_ptr<AudioPlayerService>>(audioPlayerServiceProvider, [service](Ref &ref) -> std::shared_ptr<AudioPlayerService> {
        service->clock = &ref.clock();
        return service;
    });
}

} // namespace kinu::testing
