/*
 * Fetches one answer from the backend, checks its envelope and words the failures. The fetch
 * template awaits fetchEnvelope, then either decodes the result or throws with the text from
 * refusalMessage; whatever was thrown on the way ends in rethrowAsModuleFailure. fetchResult and
 * post are thin layers over that template.
 */
#include "repository_call.h"

#include "api_client.h"
#include "logging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace kinu::api {

namespace detail {

QCoro::Task<Envelope> fetchEnvelope(Container &container, ApiRequest request)
{
    // Taken first because the request is moved into send() below, while the error messages still
    // need its description.
    const QString what = request.describe();
    // Held in this frame until the answer is in: the holder may be released at the end of this turn.
    const std::shared_ptr<HttpClient> client = container.read(httpClientProvider);
    const QByteArray body = co_await client->send(std::move(request));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw KinuException(QStringLiteral("The answer to %1 is not JSON (%2 at offset %3)")
                                .arg(what, parseError.errorString())
                                .arg(parseError.offset));
    if (!document.isObject())
        throw KinuException(QStringLiteral("The answer to %1 must be a JSON object, got %2")
                                .arg(what, document.isArray() ? QStringLiteral("a list") : QStringLiteral("nothing")));

    const QJsonObject object = document.object();
    const QJsonValue success = object.value(QLatin1String("success"));
    // Nothing is converted: 1, "true" and a missing "success" all fail here.
    if (!success.isBool())
        throw KinuException(
            QStringLiteral("The answer to %1: \"success\" must be a boolean, got %2").arg(what, jsonTypeName(success)));

    co_return Envelope{success.toBool(), object.value(QLatin1String("result")), object.value(QLatin1String("error_message"))};
}

QString refusalMessage(const Envelope &envelope, const QString &fallbackMessage)
{
    // {"success":false} gives the fallback. An empty "error_message" is neither absent nor null,
    // so it does not.
    const QJsonValue &message = envelope.errorMessage;
    if (message.isUndefined() || message.isNull())
        return fallbackMessage;
    return textOf(message);
}

void rethrowAsModuleFailure(std::exception_ptr failure)
{
    const QString message = describeException(failure);
    qCDebug(lcApi) << "request failed:" << message;
    throw KinuException(message);
}

} // namespace detail

QCoro::Task<QJsonValue> fetchResult(Container &container, ApiRequest request, QString fallbackMessage)
{
    // Not a coroutine itself: the arguments move into the task that fetch creates, so nothing
    // local is needed after the return. An absent result becomes JSON null, which spares callers
    // the undefined case.
    return fetch<QJsonValue>(container, std::move(request), std::move(fallbackMessage),
                             [](const QJsonValue &result) { return result.isUndefined() ? QJsonValue() : result; });
}

QCoro::Task<QJsonValue> post(Container &container, QString path, JsonBody body, QString fallbackMessage)
{
    return fetchResult(container, ApiRequest::post(std::move(path), body), std::move(fallbackMessage));
}

} // namespace kinu::api
