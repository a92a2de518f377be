#include "http_client.h"

#include "kinu_exception.h"
#include "logging.h"

#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

namespace kinu {

namespace {

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

HttpClient::HttpClient(std::shared_ptr<QNetworkAccessManager> network, const QString &apiBaseUrl, const QString &apiKey, Clock &clock,
                       Millis timeout, const QString &userToken)
    : m_network(std::move(network)), m_clock(clock), m_timeout(timeout), m_apiKey(apiKey), m_userToken(userToken)
{
    // The key and the token go out exactly as the host gave them; a line break in one would split its header, so
    // refuse it.
    if (hasControlCharacter(apiKey))
        m_setupProblem = QStringLiteral("The API key contains control characters and cannot be sent");
    else
        m_authorization = QByteArrayLiteral("Apikey ") + apiKey.toUtf8();
    if (hasControlCharacter(userToken))
        m_setupProblem = QStringLiteral("The user token contains control characters and cannot be sent");

    // The address itself is not repeated in messages: a host may have put credentials into it.
    const QString base = apiBaseUrl.trimmed();
    if (base.isEmpty()) {
        m_setupProblem = QStringLiteral("The backend address (apiBaseUrl) is empty");
        return;
    }
    const QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || url.hasQuery() || url.hasFragment()) {
        m_setupProblem = QStringLiteral("The backend address (apiBaseUrl) is not an absolute http or https address");
        return;
    }
    m_baseUrl = url;
}

QUrl HttpClient::urlFor(const ApiRequest &request) const
{
    if (!m_setupProblem.isEmpty())
        throw KinuException(m_setupProblem);

    // Paths are relative to the base address, which may itself have a path ("https://host/backend").
    QString basePath = m_baseUrl.path(QUrl::FullyEncoded);
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    QString path = request.path;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));

    QUrl url = m_baseUrl;
    // Tolerant, not decoded: segments arrive already percent-encoded by pathSegment() and must stay so.
    url.setPath(basePath + path, QUrl::TolerantMode);

    if (!request.query.isEmpty()) {
        // QUrlQuery leaves '+' and "%xx" in a value untouched, so encode every key and value fully first.
        QUrlQuery query;
        for (const auto &[key, value] : request.query)
            query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                               QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(query);
    }
    return url;
}

QCoro::Task<QByteArray> HttpClient::send(ApiRequest request) const
{
    const QString what = request.describe();
    const QUrl url = urlFor(request);

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader(QByteArrayLiteral("authorization"), m_authorization);
    if (!m_userToken.isEmpty())
        networkRequest.setRawHeader(QByteArrayLiteral("x-kinu-user-token"), m_userToken.toUtf8());
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setTransferTimeout(0); // the module's clock ends the request instead, so tests can run it

    qCDebug(lcApi) << "sending" << what;
    std::unique_ptr<QNetworkReply, DeleteLater> reply;
    if (request.method == ApiRequest::Method::Get) {
        reply.reset(m_network->get(networkRequest));
    } else {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply.reset(m_network->post(networkRequest, request.body));
    }
    // The clock abandons a request still running at the timeout; the reply then finishes as cancelled.
    const auto timedOut = std::make_shared<bool>(false);
    const Clock::TimerId deadline = m_clock.schedule(m_timeout, [timedOut, watched = QPointer<QNetworkReply>(reply.get())] {
        if (watched && watched->isRunning()) {
            *timedOut = true;
            watched->abort();
        }
    });
    const std::weak_ptr<const void> clockLifetime = m_clock.lifetime();
    co_await reply.get();
    // The container, and its clock, may have gone while the request ran.
    if (!clockLifetime.expired())
        m_clock.cancel(deadline);
    if (*timedOut) {
        qCDebug(lcApi) << what << "timed out";
        throw KinuException(QStringLiteral("%1 failed: no answer within %2 seconds").arg(what).arg(m_timeout.count() / 1000.0));
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (statusAttribute.isValid()) {
        const int status = statusAttribute.toInt();
        qCDebug(lcApi) << what << "answered" << status;
        if (status < 200 || status > 299)
            throw KinuException(QStringLiteral("%1 failed with HTTP status %2").arg(what).arg(status));
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcApi) << what << "failed:" << reply->error();
        // Qt's error text may quote the full URL (host and query); the key travels in a header, but scrub both.
        throw KinuException(QStringLiteral("%1 failed: %2").arg(what, withoutSecrets(reply->errorString(), reply->url())));
    }
    if (!statusAttribute.isValid())
        throw KinuException(QStringLiteral("%1 failed: the answer carried no HTTP status").arg(what));
    co_return reply->readAll();
}

QString HttpClient::withoutSecrets(QString text, const QUrl &url) const
{
    const QUrl urls[] = {url, m_baseUrl};
    for (const QUrl &u : urls) {
        if (u.isEmpty())
            continue;
        for (const QString &form : {u.toString(), u.toDisplayString(), QString::fromLatin1(u.toEncoded())})
            text.replace(form, QStringLiteral("<address>"));
    }
    if (!m_apiKey.isEmpty())
        text.replace(m_apiKey, QStringLiteral("<key>"));
    if (!m_userToken.isEmpty())
        text.replace(m_userToken, QStringLiteral("<token>"));
    return text;
}

} // namespace kinu
