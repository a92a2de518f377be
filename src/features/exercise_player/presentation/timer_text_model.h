#pragma once

#include "container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// What TimerText shows: the time left of the shared countdown of `seconds`. Observing the countdown is what makes
// it, so a TimerText placed on screen starts its countdown.
class TimerTextModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int seconds READ seconds WRITE setSeconds NOTIFY secondsChanged)
    Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY timeLeftChanged)
    // The time left as a screen reader says it: "1 minute 31 seconds", not "1:31".
    Q_PROPERTY(QString spokenTimeLeft READ spokenTimeLeft NOTIFY timeLeftChanged)
public:
    explicit TimerTextModel(QObject *parent = nullptr);

    int seconds() const { return m_seconds; }
    void setSeconds(int seconds);
    QString timeLeft() const { return m_timeLeft; }
    QString spokenTimeLeft() const;

    // Follows the countdown in this container (QML finds it through the engine when the component completes).
    void attach(Container &container);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void secondsChanged();
    void timeLeftChanged();

private:
    void follow();

    Container *m_container = nullptr;
    int m_seconds = 0;
    QString m_timeLeft;
    Subscription m_subscription;
};

} // namespace kinu
