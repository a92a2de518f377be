#pragma once

#include "storage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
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
    // Run after an erasure's commit, so that no copy of the erased rows stays in the engine's log; gives one row
    // whose first column is non-zero when it could not finish. Empty when the engine keeps no such copies of its own.
    QString afterErase;
    // Takes a lock on one user (bound: a 32-bit key of the user id) until the transaction ends. A writing
    // transaction takes those of all its users first, in the order of their keys, so that writers sharing users
    // (several processes' batches) wait for each other in one order and never deadlock on the rows. Empty when
    // the engine has one writer at a time.
    QString lockUser;
};

// IStorage on a QtSql connection. Its statements are prepared once, when it opens, and every one binds its
// parameters. Writes take one transaction each; several processes may share the database.
class SqlStorage : public IStorage {
public:
    // The longest wait between attempts to reach a database that went away (a restart, a failover): once it is
    // back, the next request after at most this long finds it.
    static constexpr qint64 maxBackoffMs = 1000;
    // How often a submission that lost a deadlock or a serialization conflict to another writer is tried again.
    static constexpr int conflictAttempts = 5;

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
    // Reads retry once on a new connection when the connection turns out lost; writes only when their
    // transaction never began, so nothing is ever written twice.
    enum class Retry { Read, Write };
    // Runs `operation` on the connection, reconnecting first when it was lost (at most as often as the back-off
    // allows) and marking it lost when a failure finds the database no longer answering.
    template<class F>
    auto guarded(Retry retry, F &&operation) -> decltype(operation());
    void ensureConnected();
    bool connectionAnswers() noexcept;
    void openSession();
    void prepareStatements();
    void closeConnection() noexcept;

    QList<StoredValue> storeNow(const QList<Submission> &submissions);
    // The engine's user locks (SqlEngine::lockUser) for every user of `requests`, in key order.
    void lockUsers(const QList<QList<Submission>> &requests);
    void migrate();
    void begin();
    void commit();
    void rollback() noexcept;
    qint64 userRowId(const QString &userId, bool create);
    // The submissions' rows, inside the caller's transaction.
    QList<StoredValue> insertSubmissions(const QList<Submission> &submissions);

    QString m_connection;
    SqlEngine m_engine;
    QString m_name; // the database as messages name it
    bool m_lost = false;         // the connection failed and is to be opened again
    bool m_began = false;        // the current operation's transaction has begun
    QElapsedTimer m_lastAttempt; // of opening it again
    qint64 m_backoffMs = 0;      // before the next attempt; doubles up to maxBackoffMs while the database is away
    QSqlQuery m_findUser;
    QSqlQuery m_addUser;
    QSqlQuery m_addSubmission;
    QSqlQuery m_addValue;
    QSqlQuery m_markLatest;
    QSqlQuery m_latestValues;
    QSqlQuery m_addWorkout;
    QSqlQuery m_changeMark;
    QSqlQuery m_ping;
    QSqlQuery m_lockUser;
    QSqlQuery m_transaction; // BEGIN, COMMIT, ROLLBACK and savepoints: one query object kept for them all
    std::unique_lock<std::mutex> m_writing; // holds the engine's write gate during a transaction
};

} // namespace kinu::backend
