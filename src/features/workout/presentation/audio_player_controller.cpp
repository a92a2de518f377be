#include "audio_player_controller.h"

#include "audio_player_service.h"
#include "audio_settings_controller.h"
#include "logging.h"
#include "media_cache_provider.h"
#include "spoken_audio_session.h"

#include <utility>
#include <vector>

namespace kinu {

namespace {

struct BundledSound {
    std::shared_ptr<AudioPlayer> player;
    QUrl source;
};

// Runs detached from the holder, on what it was given: the holder may be disposed while it waits, which releases
// the players and so ends the waiting.
QCoro::Task<bool> loadInTurn(std::vector<BundledSound> sounds)
{
    bool allLoaded = true;
    for (const BundledSound &sound : sounds) {
        try {
            co_await sound.player->load(sound.source);
        } catch (...) {
            if (sound.player->isReleased())
                co_return false;
            qCWarning(lcMedia).noquote() << "bundled sound" << sound.source.fileName()
                                         << "not loaded:" << describeException(std::current_exception());
            allLoaded = false;
        }
    }
    co_return allLoaded;
}

// Detached like loadInTurn. The play was asked for before, so the clip sounds as soon as it has loaded, unless a
// stop or pause came first.
QCoro::Task<> fetchAndLoad(std::shared_ptr<MediaCache> cache, std::shared_ptr<AudioPlayer> player, QUrl url, QString what)
{
    QString file;
    try {
        file = co_await cache->download(url);
    } catch (...) {
        // The cache has logged why.
        qCDebug(lcMedia).noquote() << what << "not fetched:" << describeException(std::current_exception());
        co_return;
    }
    try {
        co_await player->load(QUrl::fromLocalFile(file));
    } catch (...) {
        // A released player was replaced or the session ended: nobody wants the clip any more.
        if (!player->isReleased())
            qCWarning(lcMedia).noquote() << what << "not played:" << describeException(std::current_exception());
    }
}

} // namespace

QCoro::Task<bool> AudioPlayerController::build(Ref &ref)
{
    ref.onDispose([this] {
        stopAll();
        releaseAll();
    });
    m_container = &ref.container();
    m_service = ref.read(audioPlayerServiceProvider);
    m_cache = ref.read(mediaCacheProvider);
    for (auto *player : {&m_initial, &m_exerciseName, &m_tips, &m_halfWay, &m_countdown, &m_complete})
        *player = m_service->createPlayer();
    configureSpokenAudioSession();
    std::vector<BundledSound> sounds;
    sounds.push_back({m_initial, welcomeSound});
    sounds.push_back({m_halfWay, halfWaySound});
    sounds.push_back({m_countdown, countdownSound});
    sounds.push_back({m_complete, workoutCompleteSound});
    // Nothing after this await touches the controller: it may be gone by then.
    const bool allLoaded = co_await loadInTurn(std::move(sounds));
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
        playFromStart(m_halfWay);
}

void AudioPlayerController::playCountdownSound()
{
    stopAll();
    if (settings().timingCues)
        playFromStart(m_countdown);
}

void AudioPlayerController::playWorkoutCompleteSound()
{
    stopAll();
    if (settings().timingCues)
        playFromStart(m_complete);
}

void AudioPlayerController::playFormTips()
{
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
    for (const auto *player : {&m_initial, &m_exerciseName, &m_tips, &m_halfWay, &m_countdown, &m_complete})
        if (*player)
            (*player)->stop();
}

qint64 AudioPlayerController::exerciseNameDurationMs() const
{
    return m_exerciseName ? m_exerciseName->durationMs() : 0;
}

void AudioPlayerController::playFromStart(const std::shared_ptr<AudioPlayer> &player)
{
    if (!player)
        return;
    player->seekToStart();
    player->play();
}

void AudioPlayerController::playClip(std::shared_ptr<AudioPlayer> &player, const QString &url, const QString &what)
{
    if (!m_service || !m_cache)
        return; // not set up: the holder is in its error state
    if (player)
        player->release();
    player = m_service->createPlayer();
    player->play();
    fetchAndLoad(m_cache, player, QUrl(url), what);
}

void AudioPlayerController::releaseAll()
{
    for (auto *player : {&m_initial, &m_exerciseName, &m_tips, &m_halfWay, &m_countdown, &m_complete})
        if (auto released = std::exchange(*player, nullptr))
            released->release();
}

} // namespace kinu
