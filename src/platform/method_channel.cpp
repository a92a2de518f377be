/*
 * Passes calls between the module and its host, each side through the handler the other installed.
 * Without a handler the caller gets an error reply at once, inside the call.
 */
#include "method_channel.h"

#include "logging.h"

namespace kinu {

namespace {
// Calling an empty std::function throws, so a missing callback is replaced by one that does
// nothing and handlers can reply without checking.
ReplyCallback orIgnore(ReplyCallback reply)
{
    return reply ? std::move(reply) : ReplyCallback([](const MethodReply &) {});
}
} // namespace

void MethodChannel::invokeMethod(const QString &method, const QVariant &arguments, ReplyCallback onReply)
{
    onReply = orIgnore(std::move(onReply));
    if (!m_hostHandler) {
        qCDebug(lcChannel) << "no host listens for" << method;
        onReply(MethodReply::error(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, m_name)));
        return;
    }
    m_hostHandler(method, arguments, onReply);
}

void MethodChannel::requestClose()
{
    emit closeRequested();
}

void MethodChannel::callModule(const QString &method, const QVariant &arguments, ReplyCallback onReply)
{
    onReply = orIgnore(std::move(onReply));
    if (!m_moduleHandler) {
        onReply(MethodReply::error(QStringLiteral("No handler installed on channel %1").arg(m_name)));
        return;
    }
    m_moduleHandler(method, arguments, onReply);
}

} // namespace kinu
