/*
 * Links host and module over one channel: a keys call from the host resets the usage data and then
 * updates the module keys, while results go out as text with failures only logged.
 */
#include "method_channel_service.h"

#include "logging.h"
#include "module_keys_manager.h"
#include "module_keys_reader.h"
#include "usage_data_manager.h"

namespace kinu {

MethodChannelService::MethodChannelService(Container &container) : m_container(container)
{
    auto channel = container.read(methodChannelProvider);
    // The handler holds this pointer for as long as it stays installed, so the container must
    // outlive it.
    Container *target = &container;
    channel->setMethodCallHandler([target](const QString &method, const QVariant &arguments, ReplyCallback reply) {
        handleHostCall(*target, method, arguments, reply);
    });
}

void MethodChannelService::handleHostCall(Container &container, const QString &method, const QVariant &arguments,
                                          const ReplyCallback &reply)
{
    // Other methods get a success reply and change no state.
    if (method != QLatin1String(kKeysMethod)) {
        reply(MethodReply::success());
        return;
    }
    // Counting starts again with every visit, even when the keys below turn out to be unusable.
    container.invalidate(usageDataManagerProvider);
    // Reading and updating share the try, so a KinuException from either becomes the error reply
    // and the return skips the success below.
    try {
        container.notifier(moduleKeysManagerProvider).updateModuleKeys(readModuleKeys(arguments));
    } catch (const KinuException &e) {
        qCWarning(lcChannel) << "getResult refused:" << e.message();
        reply(MethodReply::error(e.message()));
        return;
    }
    reply(MethodReply::success());
}

void MethodChannelService::sendData(const QString &json)
{
    m_container.read(methodChannelProvider)->invokeMethod(QStringLiteral("receiveResult"), json, [](const MethodReply &reply) {
        if (!reply.ok)
            qCDebug(lcChannel) << "receiveResult was not delivered";
    });
}

} // namespace kinu
