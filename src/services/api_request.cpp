/*
 * Turns paths, queries and JSON into plain request values; nothing here touches the network, and
 * only path segments are percent-encoded at this stage.
 */
#include "api_request.h"

#include "kinu_exception.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

namespace kinu {

JsonBody::JsonBody(const QJsonObject &object) : m_bytes(QJsonDocument(object).toJson(QJsonDocument::Compact)) {}

JsonBody::JsonBody(const QJsonArray &array) : m_bytes(QJsonDocument(array).toJson(QJsonDocument::Compact)) {}

JsonBody JsonBody::fromText(QByteArray text)
{
    QJsonParseError error;
    // Parsed only as a check: the document is dropped and the caller's own bytes are kept, so key
    // order and spacing survive.
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw KinuException(QStringLiteral("The request body is not JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset));
    JsonBody body;
    body.m_bytes = std::move(text);
    return body;
}

ApiRequest ApiRequest::get(QString path, QueryParams query)
{
    ApiRequest request;
    request.method = Method::Get;
    request.path = std::move(path);
    request.query = std::move(query);
    return request;
}

ApiRequest ApiRequest::post(QString path, const JsonBody &body)
{
    ApiRequest request;
    request.method = Method::Post;
    request.path = std::move(path);
    request.body = body.bytes();
    return request;
}

QString ApiRequest::describe() const
{
    return (method == Method::Get ? QStringLiteral("GET ") : QStringLiteral("POST ")) + path;
}

QString pathSegment(const QString &value)
{
    // The encoded form is pure ASCII, so Latin-1 loses nothing: "a/b c" becomes "a%2Fb%20c" and
    // stays one segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString pathSegment(qint64 value)
{
    // Digits and a leading minus need no encoding.
    return QString::number(value);
}

} // namespace kinu
