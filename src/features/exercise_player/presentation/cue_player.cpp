/*
 * Plays a player's sound cues, each new one stopping whatever sounded before. setUp() must come
 * first, as it supplies the container, settings, service and cache that the rest uses. An exercise
 * name loads asynchronously, and its form tips are then scheduled on the container's clock. A
 * shared generation number, raised by every stop, lets a late load be dropped. hold() sets aside
 * what was playing or waiting, and letGo() takes it up again.
 */
#include "cue_player.h"

#include "audio_player_service.h"
#include "cue_playback.h"
#include "media_address.h"
#include "media_cache_provider.h"
#include "spoken_audio_session.h"

namespace kinu {

const QUrl CuePlayer::welcomeSound{QStringLiteral("qrc:/audio/audio-welcome.mp3")};
const QUrl CuePlayer::halfWaySound{QStringLiteral("qrc:/audio/audio-half-way.mp3")};
const QUrl CuePlayer::countdownSound{QStringLiteral("qrc:/audio/audio-countdown.mp3")};
const QUrl CuePlayer::completeSound{QStringLiteral("qrc:/audio/audio-complete.mp3")};

namespace {

QUrl sourceOf(TimingSound sound)
{
    switch (sound) {
    case TimingSound::Welcome:
        return CuePlayer::welcomeSound;
    case TimingSound::HalfWay:
        return CuePlayer::halfWaySound;
    case TimingSound::Countdown:
        return CuePlayer::countdownSound;
    case TimingSound::Complete:
        return CuePlayer::completeSound;
    }
    return {};
}

// Detached from the holder: it touches the cue player again only through `onLoaded`, and only when no stop of
// all came meanwhile (disposal counts as one), which is what `generation` tells.
QCoro::Task<> loadThen(std::shared_ptr<MediaCache> cache, std::shared_ptr<AudioPlayer> player, QUrl url,
                       std::shared_ptr<quint64> generation, std::function<void(bool loaded)> onLoaded)
{
    // Remembered before the wait: if a stop raises it from 3 to 4 while the file loads, the
    // callback is not made. The arguments are taken by value, so they live as long as the load
    // does.
    const quint64 started = *generation;
    const bool loaded = co_await cue_playback::fetchAndLoad(cache, player, url, QStringLiteral("exercise name"));
    if (*generation == started)
        onLoaded(loaded);
}

} // namespace

QCoro::Task<bool> CuePlayer::setUp(Ref &ref, const NotifierProvider<AudioSettingsController> &settings, std::vector<TimingSound> sounds)
{
    // Registered before the await below, so disposal works even while sounds are still loading.
    // stopAll() raises the generation, which keeps a pending name load from calling back into a
    // destroyed object.
    ref.onDispose([this] {
        stopAll();
        releaseAll();
    });
    m_container = &ref.container();
    m_settings = &settings;
    m_service = ref.read(audioPlayerServiceProvider);
    m_cache = ref.read(mediaCacheProvider);
    m_exerciseName = m_service->createPlayer();
    m_tips = m_service->createPlayer();
    std::vector<cue_playback::BundledSound> bundled;
    for (TimingSound sound : sounds) {
        auto player = m_service->createPlayer();
        // Stored before its sound has loaded, so a cue asked for meanwhile already finds its
        // player.
        m_timing[sound] = player;
        bundled.push_back({player, sourceOf(sound)});
    }
    configureSpokenAudioSession();
    // Nothing after this await touches the cue player: it may be gone by then.
    const bool allLoaded = co_await cue_playback::loadInTurn(std::move(bundled));
    co_return allLoaded;
}

AudioSettings CuePlayer::settings() const
{
    // Read anew for each question, so a switch flipped in the dialog counts from the next cue.
    return m_container->read(*m_settings);
}

bool CuePlayer::allowed(Kind kind) const
{
    const AudioSettings now = settings();
    switch (kind) {
    case Kind::Name:
        return now.audioName;
    case Kind::Tips:
        return now.formTips;
    case Kind::Timing:
        return now.timingCues;
    }
    return false;
}

void CuePlayer::playInitialSound()
{
    // The welcome plays from where it stands: asked for before it has loaded, it sounds once loaded.
    playTiming(TimingSound::Welcome, false);
}

void CuePlayer::playHalfWaySound()
{
    playTiming(TimingSound::HalfWay, true);
}

void CuePlayer::playCountdownSound()
{
    playTiming(TimingSound::Countdown, true);
}

void CuePlayer::playWorkoutCompleteSound()
{
    playTiming(TimingSound::Complete, true);
}

void CuePlayer::playTiming(TimingSound sound, bool fromStart)
{
    // Comes before the switch is checked, so even a silenced cue ends what was sounding.
    stopAll();
    const auto it = m_timing.find(sound);
    if (it == m_timing.end() || !it->second || !allowed(Kind::Timing))
        return;
    if (fromStart)
        it->second->seekToStart();
    it->second->play();
    if (m_held) { // it sounds when let go
        it->second->pause();
        m_heldPlayers.emplace_back(it->second, Kind::Timing);
    }
}

// Plays the name alone: the nullopt handed to nameLoaded() means that no tips are scheduled after
// it.
void CuePlayer::playExerciseName(QString url)
{
    stopAll();
    if (!allowed(Kind::Name) || url.isEmpty() || !m_service || !m_cache)
        return;
    const auto player = cue_playback::replace(m_exerciseName, *m_service);
    loadThen(m_cache, player, mediaAddress(url).value_or(QUrl()), m_generation, [this, player](bool loaded) { nameLoaded(player, loaded, std::nullopt); });
}

void CuePlayer::playExerciseName(QString nameUrl, QString tipsUrl)
{
    // Must come before loadThen(), which remembers the generation raised here; in the reverse
    // order the new load would be dropped as outdated.
    stopAll();
    if (!allowed(Kind::Name) || nameUrl.isEmpty() || !m_service || !m_cache) {
        // With no name to wait for, the tips are due at once.
        scheduleTips(Millis(0), tipsUrl);
        return;
    }
    const auto player = cue_playback::replace(m_exerciseName, *m_service);
    loadThen(m_cache, player, mediaAddress(nameUrl).value_or(QUrl()), m_generation,
             [this, player, tipsUrl](bool loaded) { nameLoaded(player, loaded, tipsUrl); });
}

void CuePlayer::nameLoaded(const std::shared_ptr<AudioPlayer> &player, bool loaded, const std::optional<QString> &tipsUrl)
{
    if (m_held) {
        // An empty player marks a name that failed to load, so letGo() can still schedule the tips
        // that belong to it.
        m_heldName.emplace(loaded ? player : nullptr, tipsUrl);
        return;
    }
    // For example, a loaded name of 1800 ms starts now and its tips are due 1800 ms later.
    if (loaded)
        player->play();
    // The tips follow the name by its length; a name that failed or tells no length starts them at once.
    if (tipsUrl)
        scheduleTips(Millis(loaded ? player->durationMs() : 0), *tipsUrl);
}

void CuePlayer::playExcerciseFormTips(QString url)
{
    stopAll();
    if (!allowed(Kind::Tips) || url.isEmpty() || !m_service || !m_cache)
        return;
    cue_playback::replace(m_tips, *m_service)->play();
    if (m_held) {
        m_tips->pause();
        m_heldPlayers.emplace_back(m_tips, Kind::Tips);
    }
    // The play was asked for first, so the tips sound as soon as they have loaded, unless a stop or pause came first.
    cue_playback::fetchAndLoad(m_cache, m_tips, mediaAddress(url).value_or(QUrl()), QStringLiteral("form tips"));
}

void CuePlayer::stopAll()
{
    // A name still loading now finds a different number and does not start.
    ++*m_generation;
    cancelPendingTips();
    // Forgetting the held cues keeps letGo() from reviving them. m_held itself stays as it is, so
    // a cue asked for during a hold still waits.
    m_heldPlayers.clear();
    m_heldName.reset();
    for (auto &[slot, kind] : everyPlayer())
        if (*slot)
            (*slot)->stop();
}

void CuePlayer::hold()
{
    // A repeated hold changes nothing, so one letGo() ends it.
    if (m_held)
        return;
    m_held = true;
    for (auto &[slot, kind] : everyPlayer()) {
        const auto &player = *slot;
        // Only players that were asked to play are listed, so letGo() does not start idle ones.
        if (player && player->isPlayRequested()) {
            player->pause();
            m_heldPlayers.emplace_back(player, kind);
        }
    }
    if (m_pendingTips && m_pendingTips->timer) {
        m_container->clock().cancel(*m_pendingTips->timer);
        m_pendingTips->timer.reset();
        // Keeps the rest of the wait: tips due after 3000 ms and held 1000 ms in have 2000 ms
        // left.
        const Millis ran = m_container->clock().now() - m_pendingTips->scheduledAt;
        m_pendingTips->wait = std::max(Millis(0), m_pendingTips->wait - ran);
    }
}

void CuePlayer::letGo()
{
    if (!m_held)
        return;
    // Cleared first, because nameLoaded() and scheduleTips() below would otherwise set their cue
    // aside again.
    m_held = false;
    for (auto &[player, kind] : std::exchange(m_heldPlayers, {})) {
        // A switch turned off meanwhile keeps its cue silent.
        if (allowed(kind))
            player->play();
        else
            player->stop();
    }
    if (auto name = std::exchange(m_heldName, std::nullopt))
        nameLoaded(name->first ? name->first : m_exerciseName, bool(name->first), name->second);
    // Tips that nameLoaded() has just scheduled already have a timer; this arms those that were
    // waiting when the hold began or were scheduled during it.
    if (m_pendingTips && !m_pendingTips->timer)
        armTips();
}

void CuePlayer::scheduleTips(Millis wait, const QString &tipsUrl)
{
    cancelPendingTips();
    m_pendingTips = PendingTips{tipsUrl, wait, m_container->clock().now(), std::nullopt};
    // During a hold the wait is stored without a timer, and letGo() arms it.
    if (!m_held)
        armTips();
}

void CuePlayer::armTips()
{
    // Set again at each arming, so another hold subtracts only the time run since then.
    // m_pendingTips must hold a value here.
    m_pendingTips->scheduledAt = m_container->clock().now();
    m_pendingTips->timer = m_container->clock().schedule(m_pendingTips->wait, [this] {
        // Copied out because reset() destroys it. The reset comes before the tips start, so the
        // stopAll() inside finds no pending timer to cancel.
        const QString url = m_pendingTips->url;
        m_pendingTips.reset();
        playExcerciseFormTips(url);
    });
}

void CuePlayer::cancelPendingTips()
{
    if (const auto pending = std::exchange(m_pendingTips, std::nullopt))
        if (pending->timer)
            m_container->clock().cancel(*pending->timer);
}

// Returns pointers to the slots themselves, so releaseAll() can empty them. They are valid only
// while m_timing keeps its entries.
std::vector<std::pair<std::shared_ptr<AudioPlayer> *, CuePlayer::Kind>> CuePlayer::everyPlayer()
{
    // In the order the session meets them: the welcome, the name, the tips, then the other timing sounds.
    std::vector<std::pair<std::shared_ptr<AudioPlayer> *, Kind>> all;
    if (auto welcome = m_timing.find(TimingSound::Welcome); welcome != m_timing.end())
        all.emplace_back(&welcome->second, Kind::Timing);
    all.emplace_back(&m_exerciseName, Kind::Name);
    all.emplace_back(&m_tips, Kind::Tips);
    for (auto &[sound, player] : m_timing)
        if (sound != TimingSound::Welcome)
            all.emplace_back(&player, Kind::Timing);
    return all;
}

qint64 CuePlayer::exerciseNameDurationMs() const
{
    return m_exerciseName ? m_exerciseName->durationMs() : 0;
}

void CuePlayer::releaseAll()
{
    for (auto &[slot, kind] : everyPlayer())
        if (auto released = std::exchange(*slot, nullptr))
            released->release();
    // Cleared after the loop, since the pointers it walks lead into this map.
    m_timing.clear();
}

} // namespace kinu
