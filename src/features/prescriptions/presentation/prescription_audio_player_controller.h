#pragma once

#include "audio_player.h"
#include "audio_settings.h"
#include "clock.h"
#include "container.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace kinu {

class AudioPlayerService;
class MediaCache;

// The sound cues of the prescription player: the exercise's spoken name, its form tips once the name has been
// said, and the half-way and countdown sounds, one player each.
//
// Every request reads the prescriptions' switches (prescriptionAudioSettingsControllerProvider) at that moment.
// "Stop all" stops the four players and cancels the pending start of the form tips; every request but
// playPauseFormTips() stops all first, so a request for a cue that is switched off still silences what sounded.
// The name is fetched through the media cache and loaded before it plays, because its length tells when the tips
// start. A request that comes while a name is still loading supersedes it: that name then neither plays nor
// schedules its tips. A clip that fails to load stays silent (logged, never thrown); a name that fails starts the
// tips at once.
//
// Its state is the end of its setting up: whether both bundled sounds loaded. Disposal (the player invalidates
// this holder when its screen goes) stops everything and releases the players; the next request builds afresh.
class PrescriptionAudioPlayerController : public AsyncNotifier<bool> {
public:
    static const QUrl halfWaySound;
    static const QUrl countdownSound;

    QCoro::Task<bool> build(Ref &ref);

    void playExerciseName(QString nameUrl, QString tipsUrl);
    void playExcerciseFormTips(QString url);
    void playHalfWaySound();
    void playCountdownSound();
    // Pauses the form tips while they sound; otherwise asks them to play (they resume, or start again once they
    // have ended). Nothing when form tips are switched off.
    void playPauseFormTips();
    void stopAll();

    // Whether the start of the form tips is scheduled.
    bool tipsPending() const { return m_pendingTips.has_value(); }

private:
    AudioSettings settings() const;
    void scheduleTips(qint64 delayMs, const QString &tipsUrl);
    void cancelPendingTips();
    void releaseAll();

    Container *m_container = nullptr;
    std::shared_ptr<AudioPlayerService> m_service;
    std::shared_ptr<MediaCache> m_cache;
    std::shared_ptr<AudioPlayer> m_exerciseName;
    std::shared_ptr<AudioPlayer> m_tips;
    std::shared_ptr<AudioPlayer> m_halfWay;
    std::shared_ptr<AudioPlayer> m_countdown;
    std::optional<Clock::TimerId> m_pendingTips;
    // Moved on by every stop of all (and by disposal): a name whose load began in an earlier generation is stale.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
};

inline const NotifierProvider<PrescriptionAudioPlayerController> prescriptionAudioPlayerControllerProvider(
    "prescriptionAudioPlayerControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
