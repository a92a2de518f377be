#pragma once

#include "audio_settings_controller.h"
#include "container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// One player's three cue switches for its audio settings dialog: each follows the player's settings holder and
// flips at a toggle, taking effect from the next cue. Made by the player's controls (PlayerControls).
class AudioSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player's controls")
    Q_PROPERTY(bool audioName READ audioName NOTIFY changed)
    Q_PROPERTY(bool timingCues READ timingCues NOTIFY changed)
    Q_PROPERTY(bool formTips READ formTips NOTIFY changed)
public:
    explicit AudioSettingsModel(const AudioSettingsProvider &settings, QObject *parent = nullptr);

    bool audioName() const { return m_audioName; }
    bool timingCues() const { return m_timingCues; }
    bool formTips() const { return m_formTips; }

    Q_INVOKABLE void toggleAudioName();
    Q_INVOKABLE void toggleTimingCues();
    Q_INVOKABLE void toggleFormTips();

    void attach(Container &container);

signals:
    void changed();

private:
    AudioSettingsController &settings();

    const AudioSettingsProvider &m_provider;
    Container *m_container = nullptr;
    bool m_audioName = true;
    bool m_timingCues = true;
    bool m_formTips = true;
    Subscription m_subscription;
};

} // namespace kinu
