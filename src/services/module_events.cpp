#include "module_events.h"

#include "logging.h"
#include "method_channel_service.h"
#include "module_keys_manager.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kinu {

namespace {
const QString kMethod = QStringLiteral("moduleEvent");
const QString kRedacted = QStringLiteral("[redacted]");

// A text as a JSON string, quotes and escapes included.
QByteArray jsonText(const QString &value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}
} // namespace

ModuleEvents::ModuleEvents(Container &container)
    : m_container(container), m_wallClockAtStart(container.read(wallClockAtStartProvider))
{
}

ModuleEvents::~ModuleEvents() = default;

bool ModuleEvents::enabled() const
{
    const ModuleKeys keys = m_container.read(moduleKeysManagerProvider);
    return keys.events && !keys.apiKey.isEmpty() && !keys.userId.isEmpty();
}

QString ModuleEvents::stamp(const QString &type, const QJsonObject &fields, Millis clockTime) const
{
    const QString at = m_wallClockAtStart.addMSecs(clockTime.count()).toUTC().toString(Qt::ISODateWithMs);
    // QJsonObject sorts its keys: the envelope is written out so that "type" leads, as the README shows it.
    QByteArray text = "{\"type\":" + jsonText(type) + ",\"schema\":" + QByteArray::number(kSchema) + ",\"at\":" + jsonText(at)
                    + ",\"userId\":" + jsonText(m_container.read(moduleKeysManagerProvider).userId);
    const QByteArray rest = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    text += rest.size() > 2 ? ',' + rest.mid(1) : QByteArray("}");
    return QString::fromUtf8(text);
}

void ModuleEvents::send(const QString &type, const QJsonObject &fields)
{
    if (!enabled())
        return;
    if (qsizetype(m_queue.size()) >= kQueueLimit) {
        m_queue.pop_front();
        if (m_dropped++ == 0)
            m_droppedAt = m_container.clock().now();
    }
    m_queue.push_back(stamp(type, fields, m_container.clock().now()));
    scheduleDelivery();
}

void ModuleEvents::scheduleDelivery()
{
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(&m_context, [this] {
        m_deliveryScheduled = false;
        deliverNext();
        if (!m_queue.empty() || m_dropped > 0)
            scheduleDelivery();
    }, Qt::QueuedConnection);
}

void ModuleEvents::deliverNext()
{
    if (!enabled()) {
        // Turned off (or the keys are gone): what waits is not sent later either.
        m_queue.clear();
        m_dropped = 0;
        return;
    }
    if (m_dropped > 0) {
        // In the place of the events it stands for, the oldest, and at the time the first of them went.
        deliver(stamp(QStringLiteral("eventsDropped"), QJsonObject{{QStringLiteral("count"), double(m_dropped)}}, m_droppedAt));
        m_dropped = 0;
        return;
    }
    if (m_queue.empty())
        return;
    const QString event = std::move(m_queue.front());
    m_queue.pop_front();
    deliver(event);
}

void ModuleEvents::flush()
{
    while (!m_queue.empty() || m_dropped > 0)
        deliverNext();
}

void ModuleEvents::deliver(const QString &event)
{
    // The host's reply is not used, and a host that cannot take the call (or does not know it) changes nothing.
    try {
        m_container.read(methodChannelProvider)->invokeMethod(kMethod, event, [](const MethodReply &reply) {
            if (!reply.ok)
                qCDebug(lcChannel) << "a moduleEvent was not taken:" << reply.errorMessage;
        });
    } catch (const std::exception &e) {
        qCDebug(lcChannel) << "the host failed on a moduleEvent:" << e.what();
    } catch (...) {
        qCDebug(lcChannel) << "the host failed on a moduleEvent";
    }
}

QString ModuleEvents::withoutSecrets(QString text) const
{
    const ModuleKeys keys = m_container.read(moduleKeysManagerProvider);
    for (const QString &secret : {keys.apiKey, keys.userToken})
        if (!secret.isEmpty())
            text.replace(secret, kRedacted);
    return text;
}

} // namespace kinu
