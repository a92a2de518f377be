#pragma once

#include "audio_player.h"
#include "audio_settings.h"
#include "container.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace kinu {

class AudioPlayerService;
class MediaCache;

// The sound cues of a workout session: the welcome sound, the exercise's name, its spoken form tips, the half-way
// and countdown sounds and the completion sound, one player each.
//
// Every request reads the user's switches (audioSettingsControllerProvider) at that moment and, except the
// resume and pause of the form tips, first stops all six players, so a request for a cue that is switched off
// still silences what was sounding. Requests return at once; the name and tips clips are fetched through the
// media cache (a cached clip plays without the network) into a fresh player each time, and a stop or pause that
// comes before such a clip has loaded takes its play back. A sound that fails to load stays silent: the failure
// is logged once, never thrown.
//
// Its state is the end of its setting up: the four bundled sounds are loaded in turn, and the value says whether
// all of them loaded. A welcome requested before then plays once its sound has loaded. Disposal (the session
// invalidates this holder when it ends) stops all players and releases them; the next request builds afresh.
class AudioPlayerController : public AsyncNotifier<bool> {
public:
    // The bundled sounds: module assets, compiled into the Qt resources.
    static inline const QUrl welcomeSound{QStringLiteral("qrc:/audio/audio-welcome.mp3")};
    static inline const QUrl halfWaySound{QStringLiteral("qrc:/audio/audio-half-way.mp3")};
    static inline const QUrl countdownSound{QStringLiteral("qrc:/audio/audio-countdown.mp3")};
    static inline const QUrl workoutCompleteSound{QStringLiteral("qrc:/audio/audio-complete.mp3")};

    QCoro::Task<bool> build(Ref &ref);

    void playInitialSound();
    void playExerciseName(QString url);
    void playExcerciseFormTips(QString url);
    void playHalfWaySound();
    void playCountdownSound();
    void playWorkoutCompleteSound();
    // Resumes the form tips where pauseFormTips() left them (nothing when they were not paused).
    void playFormTips();
    void pauseFormTips();
    void stopAll();

    // The length of the current exercise name's clip; 0 until it has loaded.
    qint64 exerciseNameDurationMs() const;

private:
    AudioSettings settings() const;
    // Releases the clip's player, makes a fresh one and plays `url` in it once fetched and loaded.
    void playClip(std::shared_ptr<AudioPlayer> &player, const QString &url, const QString &what);
    void releaseAll();

    Container *m_container = nullptr;
    std::shared_ptr<AudioPlayerService> m_service;
    std::shared_ptr<MediaCache> m_cache;
    std::shared_ptr<AudioPlayer> m_initial;
    std::shared_ptr<AudioPlayer> m_exerciseName;
    std::shared_ptr<AudioPlayer> m_tips;
    std::shared_ptr<AudioPlayer> m_halfWay;
    std::shared_ptr<AudioPlayer> m_countdown;
    std::shared_ptr<AudioPlayer> m_complete;
};

inline const NotifierProvider<AudioPlayerController> audioPlayerControllerProvider("audioPlayerControllerProvider", Lifetime::KeepAlive);

} // namespace kinu
