/*
 * Mirrors a player's settings holder for its dialog. Until attach() has stored the container the
 * toggles do nothing; afterwards they go to the holder, and the new values come back through the
 * subscription.
 */
#include "audio_settings_model.h"

namespace kinu {

// Only a reference to the provider is kept, so it must outlive the model.
AudioSettingsModel::AudioSettingsModel(const AudioSettingsProvider &settings, QObject *parent) : QObject(parent), m_provider(settings) {}

// Dereferences m_container, so callers check it first.
AudioSettingsController &AudioSettingsModel::settings()
{
    return m_container->notifier(m_provider);
}

void AudioSettingsModel::attach(Container &container)
{
    m_container = &container;
    m_subscription = container.listen(
        m_provider,
        [this](const AudioSettings &, const AudioSettings &next) {
            // All three are copied before the single signal, so its handlers see one consistent
            // state.
            m_audioName = next.audioName;
            m_timingCues = next.timingCues;
            m_formTips = next.formTips;
            emit changed();
        },
        true);
}

void AudioSettingsModel::toggleAudioName()
{
    if (m_container)
        settings().setAudioName();
}

void AudioSettingsModel::toggleTimingCues()
{
    if (m_container)
        settings().setTimingCues();
}

void AudioSettingsModel::toggleFormTips()
{
    if (m_container)
        settings().setFormTips();
}

} // namespace kinu
