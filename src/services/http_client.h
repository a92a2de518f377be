#pragma once

#include "api_request.h"
#include "clock.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

namespace kinu {

// The HTTP client of one moment: the backend address and the API key as they were when it was made, on top of
// the module's one QNetworkAccessManager (shared, so connections are kept alive across clients).
//
// Redirects are followed (never from https to http), there is no retry and no cache of answers. A request that has
// no complete answer within the timeout, counted on the module's clock, is abandoned and fails: a backend that
// stalls ends in an error, never in a wait without end. A request completes with the body of a 2xx answer;
// anything else fails with a KinuException whose message names the method and path but never the key, the host or
// the query.
class HttpClient {
public:
    // Generous: a slow backend is waited for, a stalled one is not.
    static constexpr Millis kDefaultTimeout{60'000};

    // `userToken`, when not empty, goes with every request as "X-Kinu-User-Token".
    HttpClient(std::shared_ptr<QNetworkAccessManager> network, const QString &apiBaseUrl, const QString &apiKey, Clock &clock,
               Millis timeout = kDefaultTimeout, const QString &userToken = {});

    // Keep the client (its shared_ptr) alive until the returned task completes.
    QCoro::Task<QByteArray> send(ApiRequest request) const;

    // The full address of a request; throws KinuException when the base address or the key is unusable.
    QUrl urlFor(const ApiRequest &request) const;

    QNetworkAccessManager &network() const { return *m_network; }

private:
    QString withoutSecrets(QString text, const QUrl &url) const;

    std::shared_ptr<QNetworkAccessManager> m_network;
    Clock &m_clock;
    Millis m_timeout;
    QUrl m_baseUrl;
    QString m_setupProblem; // why no request can be sent (bad address or key); empty when they can
    QString m_apiKey;         // kept only to scrub it out of error texts
    QString m_userToken;      // likewise
    QByteArray m_authorization;
};

} // namespace kinu
