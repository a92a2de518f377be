#pragma once

#include "container.h"
#include "http_client.h"
#include "module_keys_manager.h"

#include <QNetworkAccessManager>

#include <memory>

namespace kinu {

// The module's one QNetworkAccessManager, kept for the module's life so that every client of every moment
// shares its keep-alive connections.
inline const Provider<std::shared_ptr<QNetworkAccessManager>> networkAccessManagerProvider(
    "networkAccessManagerProvider", Lifetime::KeepAlive, [](Ref &) {
        auto network = std::make_shared<QNetworkAccessManager>();
        network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        network->setTransferTimeout(0);
        return network;
    });

// How long a backend request may go without a complete answer before it fails (HttpClient::kDefaultTimeout unless
// overridden), counted on the container's clock.
inline const Provider<Millis> requestTimeoutProvider("requestTimeoutProvider", Lifetime::KeepAlive,
                                                     [](Ref &) { return HttpClient::kDefaultTimeout; });

// Makes the HTTP client from the keys current at the moment of init(). It keeps nothing but the container.
class ApiClient {
public:
    explicit ApiClient(Container &container) : m_container(container) {}

    // Reads the keys once (not observed): the client carries the key and address of this moment.
    std::shared_ptr<HttpClient> init() const;

private:
    Container &m_container;
};

// The client for the requests of one moment. Released at the end of the event-loop turn in which nothing holds
// it, and discarded at once when the key, the user's token or the address changes, so that no request made after a
// change of keys, even within the same turn, goes out with the old ones.
inline const Provider<std::shared_ptr<HttpClient>> httpClientProvider(
    "httpClientProvider", Lifetime::AutoDispose, [](Ref &ref) {
        ref.watch(moduleKeysManagerProvider, &ModuleKeys::apiKey);
        ref.watch(moduleKeysManagerProvider, &ModuleKeys::userToken);
        ref.watch(moduleKeysManagerProvider, &ModuleKeys::apiBaseUrl);
        return ApiClient(ref.container()).init();
    });

} // namespace kinu
