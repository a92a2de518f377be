#pragma once

#include "container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The workout's three cue switches for QML: each follows the settings holder and flips at a toggle, taking effect
// from the next cue.
class AudioSettingsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool audioName READ audioName NOTIFY changed)
    Q_PROPERTY(bool timingCues READ timingCues NOTIFY changed)
    Q_PROPERTY(bool formTips READ formTips NOTIFY changed)
public:
    explicit AudioSettingsModel(QObject *parent = nullptr);

    bool audioName() const { return m_audioName; }
    bool timingCues() const { return m_timingCues; }
    bool formTips() const { return m_formTips; }

    Q_INVOKABLE void toggleAudioName();
    Q_INVOKABLE void toggleTimingCues();
    Q_INVOKABLE void toggleFormTips();

    void attach(Container &container);
    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    Container *m_container = nullptr;
    bool m_audioName = true;
    bool m_timingCues = true;
    bool m_formTips = true;
    Subscription m_subscription;
};

} // namespace kinu
