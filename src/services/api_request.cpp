#include "api_request.h"

#include <QJsonDocument>
#include <QUrl>

namespace kinu {

JsonBody::JsonBody(const QJsonObject &object) : m_bytes(QJsonDocument(object).toJson(QJsonDocument::Compact)) {}

JsonBody::JsonBody(const QJsonArray &array) : m_bytes(QJsonDocument(array).toJson(QJsonDocument::Compact)) {}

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
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString pathSegment(qint64 value)
{
    return QString::number(value);
}

} // namespace kinu
