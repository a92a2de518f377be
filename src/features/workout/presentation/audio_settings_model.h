#pragma once

#include "container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// One player's three cue switches for QML (`player`: the workout session's or the prescriptions'): each follows
// its settings holder and flips at a toggle, taking effect from the next cue. `player` is read once, when the
// component is complete.
class AudioSettingsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool audioName READ audioName NOTIFY changed)
    Q_PROPERTY(bool timingCues READ timingCues NOTIFY changed)
    Q_PROPERTY(bool formTips READ formTips NOTIFY changed)
    Q_PROPERTY(Player player READ player WRITE setPlayer NOTIFY playerChanged)
public:
    enum Player { WorkoutSession, Prescriptions };
    Q_ENUM(Player)

    explicit AudioSettingsModel(QObject *parent = nullptr);

    Player player() const { return m_player; }
    void setPlayer(Player player);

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
    void playerChanged();

private:
    class AudioSettingsController &settings();

    Container *m_container = nullptr;
    Player m_player = WorkoutSession;
    bool m_audioName = true;
    bool m_timingCues = true;
    bool m_formTips = true;
    Subscription m_subscription;
};

} // namespace kinu
