#pragma once

#include "audio_player.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace kinu {

class AudioPlayerService;
class MediaCache;

// What the players of sound cues (workout session, prescriptions) share: bundled sounds loaded in turn, spoken
// clips fetched through the media cache into a fresh player each time, timing sounds played from their start.
// The coroutines run detached from their holder, on what they were given: the holder may be disposed while they
// wait, which releases the players and so ends the waiting.
namespace cue_playback {

struct BundledSound {
    std::shared_ptr<AudioPlayer> player;
    QUrl source;
};

// Loads each sound in turn; true when all of them loaded. A sound that fails is logged, never thrown.
QCoro::Task<bool> loadInTurn(std::vector<BundledSound> sounds);

// Fetches `url` through the cache and loads the file into `player`; true when it loaded. A failure is logged
// (unless the player was released meanwhile: nobody wants the clip any more), never thrown.
QCoro::Task<bool> fetchAndLoad(std::shared_ptr<MediaCache> cache, std::shared_ptr<AudioPlayer> player, QUrl url, QString what);

// Releases the player in `slot` and puts a fresh one from `service` there.
std::shared_ptr<AudioPlayer> replace(std::shared_ptr<AudioPlayer> &slot, AudioPlayerService &service);

// Rewinds a timing sound and plays it (nothing without a player).
void playFromStart(const std::shared_ptr<AudioPlayer> &player);

// Stops, or releases and empties, every player given.
void stopEach(std::initializer_list<const std::shared_ptr<AudioPlayer> *> players);
void releaseEach(std::initializer_list<std::shared_ptr<AudioPlayer> *> players);

} // namespace cue_playback

} // namespace kinu
