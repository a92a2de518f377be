#pragma once

#include "container.h"
#include "method_channel.h"

#include <memory>

namespace kinu {

// The channel to the host, kept for the module's life.
inline const Provider<std::shared_ptr<MethodChannel>> methodChannelProvider(
    "methodChannelProvider", Lifetime::KeepAlive, [](Ref &) { return std::make_shared<MethodChannel>(kMethodChannelName); });

// Answers the host's calls and sends the module's results. Making one installs the call handler, so exactly one
// handler is installed at any time; the handler reaches the state through the container, not through this object,
// so it keeps working after the service itself has been released.
class MethodChannelService {
public:
    explicit MethodChannelService(Container &container);

    // Sends the text to the host as "receiveResult"; a failure is ignored and the answer is not used.
    void sendData(const QString &json);

    // Handles one call from the host (public for the channel handler and for tests).
    static void handleHostCall(Container &container, const QString &method, const QVariant &arguments, const ReplyCallback &reply);

private:
    Container &m_container;
};

inline const Provider<std::shared_ptr<MethodChannelService>> invokeMethodChannelProvider(
    "invokeMethodChannelProvider", Lifetime::AutoDispose,
    [](Ref &ref) { return std::make_shared<MethodChannelService>(ref.container()); });

} // namespace kinu
