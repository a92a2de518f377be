/*
 * Plays the spoken name of an exercise, then its form tips, and the two timing sounds, each on a
 * player of its own. Every new cue first stops all the others, so cues do not overlap. The name
 * clip loads in a detached coroutine, and the tips follow through a timer on the container's
 * clock. A shared generation counter, raised by each stop, keeps an outdated load from starting
 * anything.
 */
#include "prescription_audio_player_controller.h"

#include "audio_player_controller.h"
#include "audio_player_service.h"
#include "audio_settings_controller.h"
#include "cue_playback.h"
#include "media_cache_provider.h"
#include "spoken_audio_session.h"

#include <vector>

namespace kinu {

// The same bundled sounds as the workout session's.
const QUrl PrescriptionAudioPlayerController::halfWaySound = AudioPlayerController::halfWaySound;
const QUrl PrescriptionAudioPlayerController::countdownSound = AudioPlayerController::countdownSound;

namespace {

// Detached from the holder: it touches the controller again only through `onLoaded`, and only when no stop of
// all came meanwhile (disposal counts as one), which is what `generation` tells.
QCoro::Task<> loadNameThen(std::shared_ptr<MediaCache> cache, std::shared_ptr<AudioPlayer> player, QUrl url,
                           std::shared_ptr<quint64> generation, std::function<void(bool loaded)> onLoaded)
{
    // Taken before the first suspension, so any stop during the load makes the comparison below
    // fail. The counter is held by shared pointer and can still be read once the controller is
    // gone.
    const quint64 started = *generation;
    const bool loaded = co_await cue_playback::fetchAndLoad(cache, player, url, QStringLiteral("exercise name"));
    if (*generation == started)
        onLoaded(loaded);
}

} // namespace

QCoro::Task<bool> PrescriptionAudioPlayerController::build(Ref &ref)
{
    // Stopping comes first: it outdates pending loads and cancels the timer, both of which hold
    // this, before the players are released.
    ref.onDispose([this] {
        stopAll();
        releaseAll();
    });
    m_container = &ref.container();
    m_service = ref.read(audioPlayerServiceProvider);
    m_cache = ref.read(mediaCacheProvider);
    for (auto *player : {&m_exerciseName, &m_tips, &m_halfWay, &m_countdown})
        *player = m_service->createPlayer();
    configureSpokenAudioSession();
    std::vector<cue_playback::BundledSound> sounds;
    sounds.push_back({m_halfWay, halfWaySound});
    sounds.push_back({m_countdown, countdownSound});
    // Nothing after this await touches the controller: it may be gone by then.
    const bool allLoaded = co_await cue_playback::loadInTurn(std::move(sounds));
    co_return allLoaded;
}

AudioSettings PrescriptionAudioPlayerController::settings() const
{
    // Read afresh for each cue, so a changed switch counts from the next cue on.
    return m_container->read(prescriptionAudioSettingsControllerProvider);
}

void PrescriptionAudioPlayerController::playExerciseName(QString nameUrl, QString tipsUrl)
{
    // Must come before the load starts, since it raises the generation that the load then
    // remembers.
    stopAll();
    if (!settings().audioName || nameUrl.isEmpty() || !m_service || !m_cache) {
        // Without a name to speak the tips still go through the clock, with no delay; their own
        // switch is checked when they are due.
        scheduleTips(0, tipsUrl);
        return;
    }
    const auto player = cue_playback::replace(m_exerciseName, *m_service);
    // The callback keeps this very player, so it plays and measures the clip that was loaded even
    // if the member is replaced later.
    loadNameThen(m_cache, player, QUrl(nameUrl), m_generation, [this, player, tipsUrl](bool loaded) {
        if (loaded)
            player->play();
        // The tips wait for the length of the name: a clip of 1800 ms starts them 1800 ms after
        // play was called. A failed load starts them with no delay.
        scheduleTips(loaded ? player->durationMs() : 0, tipsUrl);
    });
}

void PrescriptionAudioPlayerController::playExcerciseFormTips(QString url)
{
    stopAll();
    if (!settings().formTips || url.isEmpty() || !m_service || !m_cache)
        return;
    cue_playback::replace(m_tips, *m_service)->play();
    // The play was asked for first, so the tips sound as soon as they have loaded, unless a stop or pause came first.
    cue_playback::fetchAndLoad(m_cache, m_tips, QUrl(url), QStringLiteral("form tips"));
}

void PrescriptionAudioPlayerController::playHalfWaySound()
{
    // Outside the switch check, so the name and tips fall silent at half-way even when timing cues
    // are off.
    stopAll();
    if (settings().timingCues)
        cue_playback::playFromStart(m_halfWay);
}

void PrescriptionAudioPlayerController::playCountdownSound()
{
    stopAll();
    if (settings().timingCues)
        cue_playback::playFromStart(m_countdown);
}

void PrescriptionAudioPlayerController::playPauseFormTips()
{
    if (!settings().formTips || !m_tips)
        return;
    if (m_tips->isPlaying())
        m_tips->pause();
    else
        m_tips->play();
}

void PrescriptionAudioPlayerController::stopAll()
{
    // Raises the shared number itself, not the pointer, so coroutines holding the same counter see
    // it.
    ++*m_generation;
    cancelPendingTips();
    cue_playback::stopEach({&m_exerciseName, &m_tips, &m_halfWay, &m_countdown});
}

void PrescriptionAudioPlayerController::scheduleTips(qint64 delayMs, const QString &tipsUrl)
{
    cancelPendingTips();
    m_pendingTips = m_container->clock().schedule(Millis(delayMs), [this, tipsUrl] {
        // Cleared before playing, because playExcerciseFormTips calls stopAll, which would
        // otherwise cancel the timer that is just firing.
        m_pendingTips.reset();
        playExcerciseFormTips(tipsUrl);
    });
}

void PrescriptionAudioPlayerController::cancelPendingTips()
{
    // The exchange empties the member as it reads it, so a second call finds nothing to cancel.
    if (const auto pending = std::exchange(m_pendingTips, std::nullopt))
        m_container->clock().cancel(*pending);
}

void PrescriptionAudioPlayerController::releaseAll()
{
    cue_playback::releaseEach({&m_exerciseName, &m_tips, &m_halfWay, &m_countdown});
}

} // namespace kinu
