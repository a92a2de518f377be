#pragma once

// Backend answers that several tests share live as JSON files under tests/fixtures.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace kinu::testing {

// The bytes of tests/fixtures/<path>; fails the test (and gives nothing) when the file cannot be read.
inline QByteArray fixture(const QString &path)
{
    QFile file(QStringLiteral(KINU_FIXTURES_DIR "/") + path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("fixture %1: %2").arg(path, file.errorString())), __FILE__, __LINE__);
        return {};
    }
    return file.readAll();
}

// The object of a fixture, written compactly (as a backend sends it) by compactFixture.
inline QJsonObject fixtureObject(const QString &path)
{
    return QJsonDocument::fromJson(fixture(path)).object();
}

inline QByteArray compactFixture(const QString &path)
{
    return QJsonDocument(fixtureObject(path)).toJson(QJsonDocument::Compact);
}

} // namespace kinu::testing
