#pragma once

#include "audio_player.h"
#include "audio_settings_controller.h"
#include "clock.h"
#include "container.h"

#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kinu {

class AudioPlayerService;
class MediaCache;

// The timing sounds a cue player may carry, each a module asset in the Qt resources.
enum class TimingSound { Welcome, HalfWay, Countdown, Complete };

// The sound cues of one timed player: the exercise's spoken name, its spoken form tips, and the timing sounds
// it was set up with, one audio player each. Each player (workout session, prescriptions) defines its holder as a
// small subclass that names its switches (an AudioSettingsController holder) and its timing sounds.
//
// Every request reads the switches at that moment and, but hold() and letGo(), first stops everything (pending
// tips included), so a request for a cue that is switched off still silences what sounded. The name and tips
// clips are fetched through the media cache (a cached clip plays without the network) into a fresh player each
// time. A clip that fails to load stays silent: logged once, never thrown.
//
// hold() pauses what sounds, holds a clip still loading and the pending start of the tips with the rest of its
// wait; letGo() plays again only what hold() stopped (and what the switches still allow), and schedules the tips
// with that rest. Nothing starts to sound while held.
//
// Its state is the end of its setting up: whether every timing sound loaded. A welcome requested before then
// plays once its sound has loaded. Disposal (the player invalidates the holder when its session ends) stops
// everything and releases the players; the next request builds afresh.
class CuePlayer : public AsyncNotifier<bool> {
public:
    static const QUrl welcomeSound;
    static const QUrl halfWaySound;
    static const QUrl countdownSound;
    static const QUrl completeSound;

    void playInitialSound();
    void playHalfWaySound();
    void playCountdownSound();
    void playWorkoutCompleteSound();
    // The exercise's name.
    void playExerciseName(QString url);
    // The exercise's name, then its form tips once the name has been said (at once when there is no name to say).
    void playExerciseName(QString nameUrl, QString tipsUrl);
    void playExcerciseFormTips(QString url);
    void stopAll();

    void hold();
    void letGo();

    // Whether the start of the form tips is scheduled (or held).
    bool tipsPending() const { return m_pendingTips.has_value(); }
    // The length of the current name's clip; 0 until it has loaded.
    qint64 exerciseNameDurationMs() const;

protected:
    QCoro::Task<bool> setUp(Ref &ref, const NotifierProvider<AudioSettingsController> &settings,
                            std::vector<TimingSound> sounds);

private:
    enum class Kind { Name, Tips, Timing };
    struct PendingTips {
        QString url;
        Millis wait{0};                      // what is left of the wait (while held) or was left when scheduled
        Millis scheduledAt{0};
        std::optional<Clock::TimerId> timer; // absent while held
    };

    AudioSettings settings() const;
    bool allowed(Kind kind) const;
    void playTiming(TimingSound sound, bool fromStart);
    void nameLoaded(const std::shared_ptr<AudioPlayer> &player, bool loaded, const std::optional<QString> &tipsUrl);
    void scheduleTips(Millis wait, const QString &tipsUrl);
    void armTips();
    void cancelPendingTips();
    std::vector<std::pair<std::shared_ptr<AudioPlayer> *, Kind>> everyPlayer();
    void releaseAll();

    Container *m_container = nullptr;
    const NotifierProvider<AudioSettingsController> *m_settings = nullptr;
    std::shared_ptr<AudioPlayerService> m_service;
    std::shared_ptr<MediaCache> m_cache;
    std::shared_ptr<AudioPlayer> m_exerciseName;
    std::shared_ptr<AudioPlayer> m_tips;
    std::map<TimingSound, std::shared_ptr<AudioPlayer>> m_timing;
    std::optional<PendingTips> m_pendingTips;
    bool m_held = false;
    // What hold() paused, with its kind; played again by letGo().
    std::vector<std::pair<std::shared_ptr<AudioPlayer>, Kind>> m_heldPlayers;
    // A name that loaded while held: played (and its tips scheduled) on letGo().
    std::optional<std::pair<std::shared_ptr<AudioPlayer>, std::optional<QString>>> m_heldName;
    // Moved on by every stop of all (and by disposal): a name whose load began in an earlier generation is stale.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
};

} // namespace kinu
