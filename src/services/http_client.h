#pragma once

#include "api_request.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

namespace kinu {

// The HTTP client of one moment: the backend address and the API key as they were when it was made, on top of
// the module's one QNetworkAccessManager (shared, so connections are kept alive across clients).
//
// Redirects are followed (never from https to http), there is no time-out, no retry and no cache of answers.
// A request completes with the body of a 2xx answer; anything else fails with a KinuException whose message
// names the method and path but never the key, the host or the query.
class HttpClient {
public:
    HttpClient(std::shared_ptr<QNetworkAccessManager> network, const QString &apiBaseUrl, const QString &apiKey);

    // Keep the client (its shared_ptr) alive until the returned task completes.
    QCoro::Task<QByteArray> send(ApiRequest request) const;

    // The full address of a request; throws KinuException when the base address or the key is unusable.
    QUrl urlFor(const ApiRequest &request) const;

    QNetworkAccessManager &network() const { return *m_network; }

private:
    QString withoutSecrets(QString text, const QUrl &url) const;

    std::shared_ptr<QNetworkAccessManager> m_network;
    QUrl m_baseUrl;
    QString m_setupProblem; // why no request can be sent (bad address or key); empty when they can
    QString m_apiKey;         // kept only to scrub it out of error texts
    QByteArray m_authorization;
};

} // namespace kinu
