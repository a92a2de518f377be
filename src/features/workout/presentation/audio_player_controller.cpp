/*
 * Plays a session's cues through six players that build() creates and disposal releases. Bundled
 * sounds are loaded once during build(), while the name and tips clips are fetched on request into
 * a replaced player. A request to start a cue silences all six first and looks at the switches
 * afterwards. The requests rely on build() having run, because the switches are read through the
 * container pointer it stores.
 */
#include "audio_player_controller.h"

#include "audio_player_service.h"
#include "audio_settings_controller.h"
#include "cue_playback.h"
#include "media_cache_provider.h"
#include "spoken_audio_session.h"

#include <vector>

namespace kinu {

using cue_playback::BundledSound;

QCoro::Task<bool> AudioPlayerController::build(Ref &ref)
{
    // Registered ahead of the await below, so a disposal while the sounds are still loading also
    // stops and releases the players.
    ref.onDispose([this] {
        stopAll();
        releaseAll();
    });
    // Kept so that settings() can read the switches afresh at each request, long after build() was
    // given its ref.
    m_container = &ref.container();
    m_service = ref.read(audioPlayerServiceProvider);
    m_cache = ref.read(mediaCacheProvider);
    // The list holds the members' addresses, so each new player lands in the member itself and not
    // in a copy of the pointer.
    for (auto *player : {&m_initial, &m_exerciseName, &m_tips, &m_halfWay, &m_countdown, &m_complete})
        *player = m_service->createPlayer();
    configureSpokenAudioSession();
    // Only four of the six players appear here; the name and tips players have no bundled sound
    // and get their clip in playClip().
    std::vector<BundledSound> sounds;
    sounds.push_back({m_initial, welcomeSound});
    sounds.push_back({m_halfWay, halfWaySound});
    sounds.push_back({m_countdown, countdownSound});
    sounds.push_back({m_complete, workoutCompleteSound});
    // Nothing after this await touches the controller: it may be gone by then.
    const bool allLoaded = co_await cue_playback::loadInTurn(std::move(sounds));
    co_return allLoaded;
}

AudioSettings AudioPlayerController::settings() const
{
    return m_container->read(audioSettingsControllerProvider);
}

void AudioPlayerController::playInitialSound()
{
    stopAll();
    if (settings().timingCues && m_initial)
        m_initial->play();
}

void AudioPlayerController::playExerciseName(QString url)
{
    // Comes before the test, so an empty address also silences the earlier cue and then starts
    // nothing.
    stopAll();
    if (settings().audioName && !url.isEmpty())
        playClip(m_exerciseName, url, QStringLiteral("exercise name"));
}

void AudioPlayerController::playExcerciseFormTips(QString url)
{
    stopAll();
    if (settings().formTips && !url.isEmpty())
        playClip(m_tips, url, QStringLiteral("form tips"));
}

void AudioPlayerController::playHalfWaySound()
{
    stopAll();
    if (settings().timingCues)
        cue_playback::playFromStart(m_halfWay);
}

void AudioPlayerController::playCountdownSound()
{
    stopAll();
    if (settings().timingCues)
        cue_playback::playFromStart(m_countdown);
}

void AudioPlayerController::playWorkoutCompleteSound()
{
    stopAll();
    if (settings().timingCues)
        cue_playback::playFromStart(m_complete);
}

void AudioPlayerController::playFormTips()
{
    // There is no stopAll() here, since it covers m_tips too and would end the very clip that is
    // to go on.
    if (settings().formTips && m_tips && m_tips->isPaused())
        m_tips->play();
}

void AudioPlayerController::pauseFormTips()
{
    if (settings().formTips && m_tips)
        m_tips->pause();
}

void AudioPlayerController::stopAll()
{
    cue_playback::stopEach({&m_initial, &m_exerciseName, &m_tips, &m_halfWay, &m_countdown, &m_complete});
}

qint64 AudioPlayerController::exerciseNameDurationMs() const
{
    // Asks the player now in the member, which playClip() replaces, so the length belongs to the
    // latest name requested and not to an earlier one.
    return m_exerciseName ? m_exerciseName->durationMs() : 0;
}

void AudioPlayerController::playClip(std::shared_ptr<AudioPlayer> &player, const QString &url, const QString &what)
{
    if (!m_service || !m_cache)
        return; // not set up: the holder is in its error state
    // The player is passed by reference, so the member refers to the new one from here on, and the
    // fetch below loads into that same player.
    cue_playback::replace(player, *m_service)->play();
    // The play was asked for first, so the clip sounds as soon as it has loaded, unless a stop or pause came first.
    cue_playback::fetchAndLoad(m_cache, player, QUrl(url), what);
}

void AudioPlayerController::releaseAll()
{
    cue_playback::releaseEach({&m_initial, &m_exerciseName, &m_tips, &m_halfWay, &m_countdown, &m_complete});
}

} // namespace kinu
