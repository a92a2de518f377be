#pragma once

#include "audio_settings_controller.h"
#include "audio_settings_model.h"
#include "container.h"
#include "playback_status.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kinu {

class ExercisePlayback;

// The controls both timed players' screens share, composed by their view models: play/pause, the instructions,
// the audio settings dialog and its pause-and-resume rule, focus loss, and the screen kept awake. Everything acts
// on the player's ExercisePlayback, and what the controls show (running, the play icon) follows its status, so a
// control can never show a state the player is not in.
//
// - Play/pause: a running step pauses; a held one runs again, whoever held it.
// - The instructions hold the countdown, the ticks and the cues while they are open (the video plays on) and let
//   go when they close; a step the user paused stays paused under them.
// - The audio dialog holds the step while it is open; its close control and CONFIRM let go of that hold only
//   (a step paused before stays paused); a tap beside it closes it and leaves the step paused.
// - Focus loss holds any step, a title or a preview as well as an exercise. When focus comes back a title or a
//   preview goes on; an exercise stays paused until the user resumes it, unless a dialog is open over it: then the
//   dialog's controls that continue let go of the focus hold with their own, and a tap beside it keeps both.
// - The screen is kept awake while a step runs, and may sleep on pause, on leaving and after the last step.
class PlayerControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("composed by a player's view model")
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool instructionsShown READ instructionsShown NOTIFY instructionsShownChanged)
    Q_PROPERTY(bool audioDialogShown READ audioDialogShown NOTIFY audioDialogShownChanged)
    Q_PROPERTY(AudioSettingsModel *audioSettings READ audioSettings CONSTANT)
public:
    // `playback` gives the player's playback, or null while there is none to act on (loading, an error).
    using PlaybackAccess = std::function<ExercisePlayback *()>;

    PlayerControls(const PlaybackStatusProvider &status, const AudioSettingsProvider &settings, QObject *parent = nullptr);
    ~PlayerControls() override;

    void attach(Container &container, PlaybackAccess playback);

    // A step's screen shows, built anew: an exercise's (with play control, instructions and audio settings) or
    // another (a title, a preview, the completion). The instructions start closed.
    void showStep(bool exerciseScreen);

    bool running() const { return m_running; }
    bool instructionsShown() const { return m_instructionsShown; }
    bool audioDialogShown() const { return m_audioDialogShown; }
    AudioSettingsModel *audioSettings() const { return m_audioSettings; }

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void toggleInstructions();
    Q_INVOKABLE void openAudioSettings();
    // The dialog's close control and CONFIRM: what opening the dialog paused runs again.
    Q_INVOKABLE void closeAudioSettings();
    Q_INVOKABLE void confirmAudioSettings();
    // A tap beside the dialog: it closes, and the step stays paused.
    Q_INVOKABLE void dismissAudioSettings();
    Q_INVOKABLE void focusLost();
    Q_INVOKABLE void focusGained();

    // Another dialog of the screen (the workout's leave dialog) holds and lets go by the same rule.
    void holdForDialog();
    void letGoAfterDialog();
    // Leaving the screen: it may sleep at once, whatever the player does until the screen goes.
    void letSleep();

signals:
    void runningChanged();
    void instructionsShownChanged();
    void audioDialogShownChanged();

private:
    void follow(const PlaybackState &state);
    void setInstructionsShown(bool shown);
    void setAudioDialogShown(bool shown);
    void keepAwake(bool awake);

    const PlaybackStatusProvider &m_status;
    AudioSettingsModel *m_audioSettings;
    Container *m_container = nullptr;
    PlaybackAccess m_playback;
    bool m_exerciseScreen = false;
    bool m_running = false;
    bool m_instructionsShown = false;
    bool m_audioDialogShown = false;
    bool m_awake = false;
    bool m_sleepAllowed = false;
    Subscription m_statusSubscription;
};

} // namespace kinu
