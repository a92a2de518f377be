/*
 * Flips one cue switch per call by replacing the state with a copy in which only that field is
 * negated.
 */
#include "audio_settings_controller.h"

namespace kinu {

void AudioSettingsController::setAudioName()
{
    setState(state().copyWith(&AudioSettings::audioName, !state().audioName));
}

void AudioSettingsController::setTimingCues()
{
    setState(state().copyWith(&AudioSettings::timingCues, !state().timingCues));
}

void AudioSettingsController::setFormTips()
{
    setState(state().copyWith(&AudioSettings::formTips, !state().formTips));
}

} // namespace kinu
