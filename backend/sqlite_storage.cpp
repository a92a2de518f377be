#include "sqlite_storage.h"

#include "kinu_exception.h"

#include <QAtomicInteger>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace kinu::backend {

namespace {

QAtomicInteger<int> connectionCounter;
// SQLite has one writer at a time per database; its busy handler waits by sleeping, in steps of a millisecond and
// more, far longer than a write takes. Writers of this process queue on this instead (for any file: writes to
// two databases at once are not worth a lock per file).
std::mutex writers;

QString addConnection(const QString &path)
{
    const QString name = QStringLiteral("kinu_sqlite_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    return name;
}

SqlEngine sqliteEngine()
{
    return SqlEngine{
        QStringLiteral("QSQLITE"),
        QStringLiteral(":/migrations/sqlite"),
        // FULL: a submission the service acknowledged survives a power loss, not only a crash of the process.
        // secure_delete: deleted rows are overwritten, so an erased user's data does not stay readable in free space
        // of the file.
        {QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA busy_timeout = 5000"),
         QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = FULL"),
         QStringLiteral("PRAGMA secure_delete = ON")},
        // IMMEDIATE: the write lock is taken at the start, so a transaction that read first never fails to upgrade
        // when another process wrote meanwhile; it waits (busy_timeout) instead.
        QStringLiteral("BEGIN IMMEDIATE"),
        QString(),
        &writers,
        // Changes when another connection commits, this one's own commits aside.
        QStringLiteral("PRAGMA data_version"),
        // A deferred transaction's first read fixes its snapshot (WAL); no lock is taken.
        QStringLiteral("BEGIN"),
        // The WAL still holds the pages as they were before the erasure: copied into the file (where the erasure
        // overwrote them) and the log cut to nothing. Waits (busy_timeout) for readers of older snapshots.
        QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"),
        // One writer at a time: no locks of rows to order.
        QString(),
    };
}

} // namespace

SqliteStorage::SqliteStorage(const QString &path) : SqlStorage(addConnection(path), sqliteEngine(), path) {}

QString SqliteStorage::pragma(const QString &name) const
{
    static const QRegularExpression word(QStringLiteral("^[a-z_]+$"));
    if (!word.match(name).hasMatch())
        throw KinuException(QStringLiteral("not a pragma name: %1").arg(name));
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next())
        throw KinuException(QStringLiteral("storage: PRAGMA %1: %2").arg(name, query.lastError().text()));
    return query.value(0).toString();
}

} // namespace kinu::backend
