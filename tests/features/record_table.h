#pragma once

// Helpers for the domain-record tests: build variants of a valid JSON object (a key removed, set to null or to a
// value of another type) and decode them, giving the record's text form or the decoding failure's message.

#include "record.h"

#include <QJsonObject>
#include <QString>
#include <QtTest>

namespace kinu::test {

inline QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

inline QJsonObject without(QJsonObject object, const QString &key)
{
    object.remove(key);
    return object;
}

inline QJsonObject parse(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(error.errorString()));
    return doc.object();
}

// The text form of the decoded record, or "error: " + the failure message.
template<class R>
QString decodeToText(const QJsonObject &object)
{
    try {
        return R::fromJson(object).toString();
    } catch (const KinuException &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

// Data columns: "object" (the JSON object) and "expected": a text that must appear in the text form of the
// decoded record, or "error: <message>" for a failing decode.
inline void addColumns()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("expected");
}

#define KINU_CHECK_DECODING(R)                                                                                         \
    do {                                                                                                               \
        QFETCH(QJsonObject, object);                                                                                   \
        QFETCH(QString, expected);                                                                                     \
        const QString got = ::kinu::test::decodeToText<R>(object);                                                     \
        if (expected.startsWith(QStringLiteral("error: ")))                                                            \
            QCOMPARE(got, expected);                                                                                   \
        else if (!got.contains(expected))                                                                              \
            QFAIL(qPrintable(QStringLiteral("%1\ndoes not contain\n%2").arg(got, expected)));                          \
    } while (false)

} // namespace kinu::test
