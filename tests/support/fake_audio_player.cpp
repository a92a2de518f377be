/*
 * Stands in for a sound device: commands only add entries to the service's log, and the test
 * itself reports the end or failure of playback. A load takes its delay from the service, then
 * completes at once or from the service's clock. Player and service refer to each other weakly, so
 * neither keeps the other alive.
 */
#include "fake_audio_player.h"

#include <QPointer>

namespace kinu::testing {

FakeAudioPlayer::FakeAudioPlayer(std::weak_ptr<FakeAudioPlayerService> service) : m_service(std::move(service)) {}

void FakeAudioPlayer::finish()
{
    reportFinished();
}

void FakeAudioPlayer::failPlayback(const QString &detail)
{
    reportPlaybackError(detail);
}

void FakeAudioPlayer::record(const QString &command)
{
    if (auto service = m_service.lock())
        service->events << (source().isEmpty() ? command : command + QLatin1Char(' ') + source().toString());
}

void FakeAudioPlayer::startLoading(const QUrl &source)
{
    record(QStringLiteral("load"));
    const auto service = m_service.lock();
    // A delay set for this URL wins over the general one.
    const Millis delay = service ? service->loadDelays.value(source, service->loadDelay) : Millis(0);
    if (delay <= Millis(0)) {
        completeLoad();
        return;
    }
    if (!service->clock)
        qFatal("FakeAudioPlayerService: install it with overrideWith() to give it the container's clock");
    // The player may be deleted before the delay is over; the callback then does nothing.
    service->clock->schedule(delay, [self = QPointer<FakeAudioPlayer>(this)] {
        if (self)
            self->completeLoad();
    });
}

void FakeAudioPlayer::completeLoad()
{
    const auto service = m_service.lock();
    // Looked up when the load completes, so a URL added to failingUrls during the delay still
    // fails. A service that is gone fails the load too.
    if (!service || service->failingUrls.contains(source())) {
        loadFailed(QStringLiteral("Failed to load sound"));
        return;
    }
    reportDuration(service->durations.value(source(), service->durationMs));
    loadSucceeded();
}

void FakeAudioPlayer::doPlay() { record(QStringLiteral("play")); }

void FakeAudioPlayer::doPause() { record(QStringLiteral("pause")); }

void FakeAudioPlayer::doStop() { record(QStringLiteral("stop")); }

void FakeAudioPlayer::doSeekToStart() { record(QStringLiteral("seek")); }

void FakeAudioPlayer::doRelease() { record(QStringLiteral("release")); }

std::shared_ptr<AudioPlayer> FakeAudioPlayerService::createPlayer()
{
    // weak_from_this() needs the service to be owned by a shared_ptr; otherwise the player logs
    // nothing and its loads fail.
    auto player = makeAudioPlayer<FakeAudioPlayer>(weak_from_this());
    made.append(player);
    return player;
}

QStringList FakeAudioPlayerService::urlsOf(const QString &command) const
{
    QStringList out;
    // The space keeps out a bare "release", which has no URL.
    const QString prefix = command + QLatin1Char(' ');
    for (const QString &event : events)
        if (event.startsWith(prefix))
            out << event.mid(prefix.size());
    return out;
}

FakeAudioPlayer *FakeAudioPlayerService::playerFor(const QUrl &url) const
{
    // Newest first, as several players may have the same source.
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        if (auto player = it->lock(); player && player->source() == url)
            return player.get();
    return nullptr;
}

} // namespace kinu::testing
