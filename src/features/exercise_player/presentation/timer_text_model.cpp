/*
 * Mirrors the text of one shared countdown into a QML property. A new duration or container leads
 * to follow(), which replaces the subscription; until a container is attached, setSeconds() only
 * stores the value.
 */
#include "timer_text_model.h"

#include "int_seconds.h"

#include "qml_container.h"
#include "timer_controller.h"

namespace kinu {

TimerTextModel::TimerTextModel(QObject *parent) : QObject(parent) {}

void TimerTextModel::setSeconds(int seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    emit secondsChanged();
    follow();
}

void TimerTextModel::attach(Container &container)
{
    m_container = &container;
    follow();
}

void TimerTextModel::componentComplete()
{
    // A container attached by hand before completion is kept.
    if (!m_container)
        attach(containerOf(this));
}

QString TimerTextModel::spokenTimeLeft() const
{
    // A negative result means the text could not be read as a time, so it is spoken as it stands.
    const qint64 seconds = IntSeconds::fromClockText(m_timeLeft);
    return seconds < 0 ? m_timeLeft : IntSeconds::toSpokenFormat(seconds);
}

void TimerTextModel::follow()
{
    if (!m_container)
        return;
    m_subscription = m_container->listen(
        timerControllerProvider(m_seconds),
        [this](const TimerModel &, const TimerModel &next) {
            // A pause or resume changes the timer state but not the text, and needs no signal.
            if (next.timeLeft == m_timeLeft)
                return;
            m_timeLeft = next.timeLeft;
            emit timeLeftChanged();
        },
        true);
}

} // namespace kinu
