#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace kinu {

// Query parameters as plain (decoded) text, in order. They are percent-encoded when the URL is built, so a value
// may hold blanks, '&', '=', '+', '%' or any Unicode text and still arrive as written.
using QueryParams = QList<std::pair<QString, QString>>;

// A JSON text for a request body. Only objects and arrays: a backend body is never a bare value.
class JsonBody {
public:
    // Compact text. QJsonObject orders keys alphabetically; use fromText when the key order matters.
    JsonBody(const QJsonObject &object); // NOLINT(google-explicit-constructor): reads naturally at call sites
    JsonBody(const QJsonArray &array);   // NOLINT(google-explicit-constructor)

    // JSON text written by the caller, sent unchanged. Throws KinuException when it is not JSON (a bare value
    // such as 42 is not accepted as a document).
    static JsonBody fromText(QByteArray text);

    const QByteArray &bytes() const { return m_bytes; }

private:
    JsonBody() = default;
    QByteArray m_bytes;
};

// One backend request, relative to the backend's base address. The client adds the address and the
// authorization header, so a request never carries a secret and may be described in messages and logs.
struct ApiRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    QString path;      // begins with '/'; dynamic parts pass through pathSegment()
    QueryParams query; // GET only
    QByteArray body;   // POST only: JSON text

    static ApiRequest get(QString path, QueryParams query = {});
    static ApiRequest post(QString path, const JsonBody &body);

    // "GET /api/v1/assessments": method and path only. The query is left out since it carries user ids.
    QString describe() const;
};

// One path segment (an id) percent-encoded, so that '/', '?', '#', '%' or blanks inside it cannot change the
// path: "/api/v1/assessments/" + pathSegment(id).
QString pathSegment(const QString &value);
QString pathSegment(qint64 value);

} // namespace kinu
