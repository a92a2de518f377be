#pragma once

#include "storage.h"

#include <QString>

namespace kinu::backend {

// IStorage on SQLite through QtSql. Every statement binds its parameters.
class SqliteStorage final : public IStorage {
public:
    explicit SqliteStorage(const QString &path);
    ~SqliteStorage() override;

    QList<StoredValue> storeSubmissions(const QList<Submission> &submissions) override;
    QList<StoredValue> values(const QString &userId) override;
    qint64 storeWorkout(const QString &userId, std::optional<qint64> templateId, const QByteArray &json) override;

    // The value of a PRAGMA on this storage's connection ("journal_mode" -> "wal").
    QString pragma(const QString &name) const;

private:
    qint64 userRowId(const QString &userId, bool create);
    QString m_connection;
};

} // namespace kinu::backend
