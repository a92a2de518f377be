/*
 * Turns what the user does on a player screen into holds on the ExercisePlayback, and mirrors that
 * playback's published status back to QML. The controls change the playback under separate pause
 * causes and never set m_running themselves: it changes only in follow(), when the status comes
 * round. The playback is asked for anew on each call because it may be null. attach() has to run
 * before the controls are used, since calling an empty std::function throws.
 */
#include "player_controls.h"

#include "exercise_playback.h"
#include "keep_awake.h"

namespace kinu {

PlayerControls::PlayerControls(const PlaybackStatusProvider &status, const AudioSettingsProvider &settings, QObject *parent)
    : QObject(parent), m_status(status), m_audioSettings(new AudioSettingsModel(settings, this))
{
}

PlayerControls::~PlayerControls()
{
    // Gives back a keep-awake request still in force; the container is read for this, so it must
    // outlive this object once attached.
    keepAwake(false);
}

void PlayerControls::attach(Container &container, PlaybackAccess playback)
{
    m_container = &container;
    m_playback = std::move(playback);
    m_audioSettings->attach(container);
    // Comes after the container is stored, because follow() calls keepAwake(), which does nothing
    // without one.
    m_statusSubscription = container.listen(
        m_status, [this](const PlaybackState &, const PlaybackState &next) { follow(next); }, true);
}

void PlayerControls::follow(const PlaybackState &state)
{
    keepAwake(state.running() && !m_sleepAllowed);
    if (state.running() == m_running)
        return;
    m_running = state.running();
    emit runningChanged();
}

void PlayerControls::showStep(bool exerciseScreen)
{
    m_exerciseScreen = exerciseScreen;
    // Only the flag is cleared here; the hold behind it ends when ExercisePlayback::start() resets
    // the causes.
    setInstructionsShown(false);
    if (!exerciseScreen)
        setAudioDialogShown(false);
}

void PlayerControls::playPause()
{
    if (ExercisePlayback *playback = m_playback(); playback && m_exerciseScreen)
        playback->toggle();
}

void PlayerControls::toggleInstructions()
{
    ExercisePlayback *playback = m_playback();
    if (!playback || !m_exerciseScreen)
        return;
    setInstructionsShown(!m_instructionsShown);
    m_instructionsShown ? playback->hold(PauseCause::Instructions) : playback->letGo(PauseCause::Instructions);
}

void PlayerControls::openAudioSettings()
{
    if (!m_playback() || !m_exerciseScreen)
        return;
    holdForDialog();
    setAudioDialogShown(true);
}

void PlayerControls::closeAudioSettings()
{
    if (!m_audioDialogShown)
        return;
    letGoAfterDialog();
    setAudioDialogShown(false);
}

void PlayerControls::confirmAudioSettings()
{
    closeAudioSettings();
}

void PlayerControls::dismissAudioSettings()
{
    if (!m_audioDialogShown)
        return;
    if (ExercisePlayback *playback = m_playback()) {
        // Each call swaps its cause for User in one change, so the step never runs in between:
        // FocusLoss and Dialog become Dialog and User, then User alone. A cause that is not held
        // is skipped.
        playback->keepHeldByUser(PauseCause::FocusLoss);
        playback->keepHeldByUser(PauseCause::Dialog);
    }
    setAudioDialogShown(false);
}

void PlayerControls::focusLost()
{
    if (ExercisePlayback *playback = m_playback())
        playback->hold(PauseCause::FocusLoss);
}

void PlayerControls::focusGained()
{
    ExercisePlayback *playback = m_playback();
    if (!playback)
        return;
    // Under a dialog the focus hold waits for the dialog's answer: its "continue" controls let go of both.
    if (m_exerciseScreen && playback->state().holds(PauseCause::Dialog))
        return;
    if (m_exerciseScreen)
        playback->keepHeldByUser(PauseCause::FocusLoss);
    else
        playback->letGo(PauseCause::FocusLoss);
}

void PlayerControls::holdForDialog()
{
    if (ExercisePlayback *playback = m_playback())
        playback->hold(PauseCause::Dialog);
}

void PlayerControls::letGoAfterDialog()
{
    if (ExercisePlayback *playback = m_playback()) {
        playback->letGo(PauseCause::FocusLoss);
        playback->letGo(PauseCause::Dialog);
    }
}

void PlayerControls::letSleep()
{
    // Stays set from here on, so a later running status cannot wake the screen again through
    // follow().
    m_sleepAllowed = true;
    keepAwake(false);
}

void PlayerControls::setInstructionsShown(bool shown)
{
    if (shown == m_instructionsShown)
        return;
    m_instructionsShown = shown;
    emit instructionsShownChanged();
}

void PlayerControls::setAudioDialogShown(bool shown)
{
    if (shown == m_audioDialogShown)
        return;
    m_audioDialogShown = shown;
    emit audioDialogShownChanged();
}

void PlayerControls::keepAwake(bool awake)
{
    // Keeps acquire and release paired: true, true, false makes one of each.
    if (awake == m_awake || !m_container)
        return;
    m_awake = awake;
    auto keeper = m_container->read(keepAwakeProvider);
    if (awake)
        keeper->acquire();
    else
        keeper->release();
}

} // namespace kinu
