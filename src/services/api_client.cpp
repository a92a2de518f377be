/*
 * Builds a client from one snapshot of the keys, so its address, key and user token belong to the
 * same moment.
 */
#include "api_client.h"

namespace kinu {

std::shared_ptr<HttpClient> ApiClient::init() const
{
    const ModuleKeys keys = m_container.read(moduleKeysManagerProvider);
    return std::make_shared<HttpClient>(m_container.read(networkAccessManagerProvider), keys.apiBaseUrl, keys.apiKey,
                                        m_container.clock(), m_container.read(requestTimeoutProvider), keys.userToken);
}

} // namespace kinu
