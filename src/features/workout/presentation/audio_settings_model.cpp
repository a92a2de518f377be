/*
 * Mirrors one settings holder into three flags for QML. Toggles travel the other way: they go to
 * the holder, and the flags change only when its notification comes back through the subscription
 * made in attach(). The player has to be chosen before attaching, as it decides which holder is
 * listened to.
 */
#include "audio_settings_model.h"

#include "audio_settings_controller.h"
#include "qml_container.h"

namespace kinu {

AudioSettingsModel::AudioSettingsModel(QObject *parent) : QObject(parent) {}

void AudioSettingsModel::componentComplete()
{
    // A container attached by hand earlier is kept; otherwise it is looked up now, when QML has
    // already assigned `player`.
    if (!m_container)
        attach(containerOf(this));
}

namespace {
const NotifierProvider<AudioSettingsController> &providerOf(AudioSettingsModel::Player player)
{
    return player == AudioSettingsModel::Prescriptions ? prescriptionAudioSettingsControllerProvider : audioSettingsControllerProvider;
}
} // namespace

void AudioSettingsModel::setPlayer(Player player)
{
    if (player == m_player)
        return;
    m_player = player;
    emit playerChanged();
}

AudioSettingsController &AudioSettingsModel::settings()
{
    return m_container->notifier(providerOf(m_player));
}

void AudioSettingsModel::attach(Container &container)
{
    m_container = &container;
    m_subscription = container.listen(
        providerOf(m_player),
        [this](const AudioSettings &, const AudioSettings &next) {
            // All three flags are copied before the one shared signal, so a binding that reacts to
            // it never reads a mix of old and new.
            m_audioName = next.audioName;
            m_timingCues = next.timingCues;
            m_formTips = next.formTips;
            emit changed();
        },
        true);
}

void AudioSettingsModel::toggleAudioName()
{
    // Until a container is attached a toggle does nothing; settings() would dereference a null
    // pointer.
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
