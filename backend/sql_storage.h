#pragma once

#include "storage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <mutex>

namespace kinu::backend {

// What differs between the database engines behind SqlStorage; the statements themselves are the same.
struct SqlEngine {
    QString driver;               // the QtSql driver: "QSQLITE", "QPSQL"
    QString migrations;           // resource folder of the engine's migrations, applied in the order of their names
    QStringList sessionStatements; // run once on the connection after it opens
    QString beginWrite;           // starts a writing transaction
    QString migrationLock;        // run first in the migrating transaction, so one process migrates at a time; may be empty
    // Taken around every writing transaction of this process when the engine has one writer at a time: threads of
    // one process queue here instead of polling the engine's lock. Null when writers run concurrently.
    std::mutex *writeGate = nullptr;
    QString changeMark;           // gives IStorage::changeMark(); empty when the engine has no cheap equivalent
    QString beginRead;            // starts a read-only transaction that sees one snapshot
};

// A QtSql connection name no other storage of this process uses: PREFIX_N. QtSql keeps connections by name, and
// every SqlStorage opens its own (threads, tests with several storages).
QString uniqueConnectionName(const QString &prefix);

// IStorage on a QtSql connection. Its statements are prepared once, when it opens, and every one binds its
// parameters. Writes take one transaction each; several processes may share the database.
class SqlStorage : public IStorage {
public:
    ~SqlStorage() override;

    QList<StoredValue> storeSubmissions(const QList<Submission> &submissions) override;
    QList<BatchOutcome> storeSubmissionBatch(const QList<QList<Submission>> &requests) override;
    QList<StoredValue> latestValues(const QString &userId) override;
    qint64 storeWorkout(const QString &userId, std::optional<qint64> templateId, const QByteArray &json) override;
    std::optional<qint64> changeMark() override;
    UserData userData(const QString &userId) override;
    ErasedRows eraseUser(const QString &userId) override;
    void ping() override;

protected:
    // Opens the connection `connection` (added and configured by the subclass), applies missing migrations and
    // prepares the statements. `name` is how messages name the database.
    SqlStorage(const QString &connection, SqlEngine engine, const QString &name);
    QSqlDatabase database() const;

private:
    void migrate();
    void begin();
    void commit();
    void rollback() noexcept;
    qint64 userRowId(const QString &userId, bool create);
    // The submissions' rows, inside the caller's transaction.
    QList<StoredValue> insertSubmissions(const QList<Submission> &submissions);

    QString m_connection;
    SqlEngine m_engine;
    QSqlQuery m_findUser;
    QSqlQuery m_addUser;
    QSqlQuery m_addSubmission;
    QSqlQuery m_addValue;
    QSqlQuery m_markLatest;
    QSqlQuery m_latestValues;
    QSqlQuery m_addWorkout;
    QSqlQuery m_changeMark;
    QSqlQuery m_ping;
    QSqlQuery m_transaction; // BEGIN, COMMIT, ROLLBACK and savepoints: one query object kept for them all
    std::unique_lock<std::mutex> m_writing; // holds the engine's write gate during a transaction
};

} // namespace kinu::backend
