#include "clock.h"

#include <QTimer>

namespace kinu {

RealClock::RealClock() { m_elapsed.start(); }

RealClock::~RealClock()
{
    qDeleteAll(m_timers);
}

Millis RealClock::now() const { return Millis(m_elapsed.elapsed()); }

Clock::TimerId RealClock::schedule(Millis delay, std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    auto *timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, id, timer, fn = std::move(fn)] {
        m_timers.remove(id);
        timer->deleteLater();
        fn();
    });
    m_timers.insert(id, timer);
    timer->start(int(std::max<qint64>(0, delay.count())));
    return id;
}

void RealClock::cancel(TimerId id)
{
    // Stopped now, not only deleted later: a timer due in this same pass of the event loop would still fire.
    if (QObject *timer = m_timers.take(id)) {
        static_cast<QTimer *>(timer)->stop();
        timer->deleteLater();
    }
}

Clock::TimerId VirtualClock::schedule(Millis delay, std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    const Millis due = m_now + std::max(delay, Millis(0));
    m_queue.emplace(Key{due, id}, std::move(fn));
    m_dueById.insert(id, due);
    return id;
}

void VirtualClock::cancel(TimerId id)
{
    const auto due = m_dueById.find(id);
    if (due == m_dueById.end())
        return;
    m_queue.erase(Key{*due, id});
    m_dueById.erase(due);
}

void VirtualClock::advance(Millis by)
{
    const Millis target = m_now + by;
    // Actions may schedule more actions; those due within the window run in this call too.
    while (!m_queue.empty() && m_queue.begin()->first.due <= target) {
        auto node = m_queue.extract(m_queue.begin());
        m_dueById.remove(node.key().id);
        m_now = node.key().due;
        node.mapped()();
    }
    m_now = target;
}

} // namespace kinu
