#pragma once

#include "container.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

namespace kinu {

// The wall-clock time at which the container's clock read 0: an event's time is this plus the clock's reading,
// so events are stamped on the clock tests control (they override this with a fixed time).
inline const Provider<QDateTime> wallClockAtStartProvider("wallClockAtStartProvider", Lifetime::KeepAlive, [](Ref &ref) {
    return QDateTime::currentDateTimeUtc().addMSecs(-ref.container().clock().now().count());
});

// What the user does, told to the host as it happens: each event is one "moduleEvent" call whose argument is a
// JSON text {"type": ..., "schema": 1, "at": ISO 8601 time, "userId": ..., ...fields}. The holders that know a
// fact (the router, the players, the counters' callers) hand it here as it happens; this service stamps it and
// queues it, and delivers the queue to the host one event per turn of the event loop, in order, so a host's
// handler never runs inside the user's tap. The host's reply is not awaited and a failure is ignored, as for
// "receiveResult", so a host that knows only "receiveResult" is not disturbed.
//
// Nothing is sent while the keys hold no apiKey or userId (before the host's first keys, and on the missing-keys
// page) or hold "events": false; turning events off also drops what is queued. The user id is the host's own,
// as given. At most kQueueLimit events wait: beyond that the oldest go, and one "eventsDropped" event with their
// number takes their place.
class ModuleEvents {
public:
    static constexpr int kSchema = 1;
    static constexpr qsizetype kQueueLimit = 1000;

    explicit ModuleEvents(Container &container);
    ~ModuleEvents();
    ModuleEvents(const ModuleEvents &) = delete;
    ModuleEvents &operator=(const ModuleEvents &) = delete;

    // Queues the event `type` with its fields (their names must not be the envelope's: type, schema, at, userId).
    void send(const QString &type, const QJsonObject &fields = {});
    // Delivers everything queued, now (the module's last words before "receiveResult").
    void flush();
    qsizetype queued() const { return qsizetype(m_queue.size()); }

    // The text with the host's API key and user token taken out, for texts the module did not write itself
    // (an error's description).
    QString withoutSecrets(QString text) const;

private:
    bool enabled() const;
    QString stamp(const QString &type, const QJsonObject &fields, Millis clockTime) const;
    void scheduleDelivery();
    void deliverNext();
    void deliver(const QString &event);

    Container &m_container;
    QDateTime m_wallClockAtStart;
    std::deque<QString> m_queue;
    qsizetype m_dropped = 0;
    Millis m_droppedAt{0};
    bool m_deliveryScheduled = false;
    QObject m_context; // queued deliveries end with the service
};

inline const Provider<std::shared_ptr<ModuleEvents>> moduleEventsProvider(
    "moduleEventsProvider", Lifetime::KeepAlive, [](Ref &ref) { return std::make_shared<ModuleEvents>(ref.container()); });

} // namespace kinu
