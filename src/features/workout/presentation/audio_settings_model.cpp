#include "audio_settings_model.h"

#include "audio_settings_controller.h"
#include "qml_container.h"

namespace kinu {

AudioSettingsModel::AudioSettingsModel(QObject *parent) : QObject(parent) {}

void AudioSettingsModel::componentComplete()
{
    if (!m_container)
        attach(containerOf(this));
}

void AudioSettingsModel::attach(Container &container)
{
    m_container = &container;
    m_subscription = container.listen(
        audioSettingsControllerProvider,
        [this](const AudioSettings &, const AudioSettings &next) {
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
        m_container->notifier(audioSettingsControllerProvider).setAudioName();
}

void AudioSettingsModel::toggleTimingCues()
{
    if (m_container)
        m_container->notifier(audioSettingsControllerProvider).setTimingCues();
}

void AudioSettingsModel::toggleFormTips()
{
    if (m_container)
        m_container->notifier(audioSettingsControllerProvider).setFormTips();
}

} // namespace kinu
