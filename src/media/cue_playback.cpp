/*
 * Loads, swaps, restarts and silences the players behind sound cues, turning load exceptions into
 * a bool result. The coroutines take their arguments by value, so players and cache stay alive
 * across each co_await. Releasing a player makes its pending load() throw, and isReleased() then
 * tells that case from a real failure.
 */
#include "cue_playback.h"

#include "audio_player_service.h"
#include "logging.h"
#include "media_cache.h"

#include <utility>

namespace kinu::cue_playback {

QCoro::Task<bool> loadInTurn(std::vector<BundledSound> sounds)
{
    bool allLoaded = true;
    for (const BundledSound &sound : sounds) {
        try {
            co_await sound.player->load(sound.source);
        } catch (...) {
            // A released player ends the whole run, while an ordinary failure does not: if the
            // second of three sounds fails, the third still loads and the result is false.
            if (sound.player->isReleased())
                co_return false;
            qCWarning(lcMedia).noquote() << "bundled sound" << sound.source.fileName()
                                         << "not loaded:" << describeException(std::current_exception());
            allLoaded = false;
        }
    }
    co_return allLoaded;
}

QCoro::Task<bool> fetchAndLoad(std::shared_ptr<MediaCache> cache, std::shared_ptr<AudioPlayer> player, QUrl url, QString what)
{
    QString file;
    try {
        file = co_await cache->download(url);
    } catch (...) {
        // The cache has logged why.
        qCDebug(lcMedia).noquote() << what << "not fetched:" << describeException(std::current_exception());
        co_return false;
    }
    try {
        co_await player->load(QUrl::fromLocalFile(file));
    } catch (...) {
        if (!player->isReleased())
            qCWarning(lcMedia).noquote() << what << "not played:" << describeException(std::current_exception());
        co_return false;
    }
    co_return true;
}

std::shared_ptr<AudioPlayer> replace(std::shared_ptr<AudioPlayer> &slot, AudioPlayerService &service)
{
    // Released first, so a fetchAndLoad() still holding the old player cannot load a late clip
    // into it.
    if (slot)
        slot->release();
    slot = service.createPlayer();
    return slot;
}

void playFromStart(const std::shared_ptr<AudioPlayer> &player)
{
    if (!player)
        return;
    player->seekToStart();
    player->play();
}

void stopEach(std::initializer_list<const std::shared_ptr<AudioPlayer> *> players)
{
    for (const auto *player : players)
        if (*player)
            (*player)->stop();
}

void releaseEach(std::initializer_list<std::shared_ptr<AudioPlayer> *> players)
{
    // The slot is already null when release() runs.
    for (auto *player : players)
        if (auto released = std::exchange(*player, nullptr))
            released->release();
}

} // namespace kinu::cue_playback
