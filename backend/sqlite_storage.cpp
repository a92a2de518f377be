#include "sqlite_storage.h"

#include "kinu_exception.h"

#include <QAtomicInteger>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kinu::backend {

namespace {

QAtomicInteger<int> connectionCounter;

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    throw KinuException(QStringLiteral("storage: %1: %2").arg(what, error.text()));
}

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        fail(what, query.lastError());
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        fail(QStringLiteral("prepare"), query.lastError());
    return query;
}

const char *schema[] = {
    "CREATE TABLE IF NOT EXISTS users ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " external_id TEXT NOT NULL UNIQUE,"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS submissions ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS assessment_values ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " submission_id INTEGER NOT NULL REFERENCES submissions(id),"
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " partner_id INTEGER NOT NULL,"
    " assessment_id INTEGER NOT NULL,"
    " side TEXT NOT NULL,"
    " value TEXT,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS assessment_values_by_user ON assessment_values(user_id, id)",
    "CREATE TABLE IF NOT EXISTS workouts ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL REFERENCES users(id),"
    " template_id INTEGER,"
    " body TEXT NOT NULL,"
    " created_at TEXT NOT NULL)",
};

} // namespace

SqliteStorage::SqliteStorage(const QString &path)
    : m_connection(QStringLiteral("kinu_backend_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        fail(QStringLiteral("cannot open %1").arg(path), db.lastError());
    QSqlQuery pragma(db);
    // FULL: a submission the service acknowledged survives a power loss, not only a crash of the process.
    for (const char *sql : {"PRAGMA foreign_keys = ON", "PRAGMA busy_timeout = 5000", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"})
        if (!pragma.exec(QLatin1String(sql)))
            fail(QLatin1String(sql), pragma.lastError());
    for (const char *sql : schema)
        if (!pragma.exec(QLatin1String(sql)))
            fail(QStringLiteral("schema"), pragma.lastError());
}

SqliteStorage::~SqliteStorage()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

qint64 SqliteStorage::userRowId(const QString &userId, bool create)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery find = prepared(db, QStringLiteral("SELECT id FROM users WHERE external_id = ?"));
    find.addBindValue(userId);
    exec(find, QStringLiteral("find user"));
    if (find.next())
        return find.value(0).toLongLong();
    if (!create)
        return 0;
    QSqlQuery insert = prepared(db, QStringLiteral("INSERT INTO users (external_id, created_at) VALUES (?, ?)"));
    insert.addBindValue(userId);
    insert.addBindValue(now());
    exec(insert, QStringLiteral("add user"));
    return insert.lastInsertId().toLongLong();
}

QList<StoredValue> SqliteStorage::storeSubmissions(const QList<Submission> &submissions)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        fail(QStringLiteral("begin"), db.lastError());
    QList<StoredValue> stored;
    try {
        for (const Submission &submission : submissions) {
            const qint64 user = userRowId(submission.userId, true);
            const QString at = now();
            QSqlQuery insertSubmission = prepared(db, QStringLiteral("INSERT INTO submissions (user_id, created_at) VALUES (?, ?)"));
            insertSubmission.addBindValue(user);
            insertSubmission.addBindValue(at);
            exec(insertSubmission, QStringLiteral("add submission"));
            const qint64 submissionId = insertSubmission.lastInsertId().toLongLong();
            for (const NewValue &v : submission.values) {
                QSqlQuery insert = prepared(db, QStringLiteral(
                    "INSERT INTO assessment_values (submission_id, user_id, partner_id, assessment_id, side, value, created_at, updated_at)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
                insert.addBindValue(submissionId);
                insert.addBindValue(user);
                insert.addBindValue(v.partnerId);
                insert.addBindValue(v.assessmentId);
                insert.addBindValue(v.side);
                insert.addBindValue(v.value ? QVariant(*v.value) : QVariant(QMetaType(QMetaType::QString)));
                insert.addBindValue(at);
                insert.addBindValue(at);
                exec(insert, QStringLiteral("add value"));
                const QDateTime time = QDateTime::fromString(at, Qt::ISODateWithMs);
                stored.append(StoredValue{insert.lastInsertId().toLongLong(), submission.userId, user, v.partnerId, v.assessmentId,
                                          submissionId, v.side, v.value, time, time});
            }
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        fail(QStringLiteral("commit"), error);
    }
    return stored;
}

QString SqliteStorage::pragma(const QString &name) const
{
    static const QRegularExpression word(QStringLiteral("^[a-z_]+$"));
    if (!word.match(name).hasMatch())
        throw KinuException(QStringLiteral("not a pragma name: %1").arg(name));
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next())
        fail(QStringLiteral("PRAGMA ") + name, query.lastError());
    return query.value(0).toString();
}

QList<StoredValue> SqliteStorage::values(const QString &userId)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query = prepared(db, QStringLiteral(
        "SELECT v.id, u.id, v.partner_id, v.assessment_id, v.submission_id, v.side, v.value, v.created_at, v.updated_at"
        " FROM assessment_values v JOIN users u ON u.id = v.user_id WHERE u.external_id = ? ORDER BY v.id"));
    query.addBindValue(userId);
    exec(query, QStringLiteral("read values"));
    QList<StoredValue> out;
    while (query.next()) {
        StoredValue v;
        v.id = query.value(0).toLongLong();
        v.userId = userId;
        v.kinuUserId = query.value(1).toLongLong();
        v.partnerId = query.value(2).toInt();
        v.assessmentId = query.value(3).toLongLong();
        v.submissionId = query.value(4).toLongLong();
        v.side = query.value(5).toString();
        if (!query.value(6).isNull())
            v.value = query.value(6).toString();
        v.createdAt = QDateTime::fromString(query.value(7).toString(), Qt::ISODateWithMs);
        v.updatedAt = QDateTime::fromString(query.value(8).toString(), Qt::ISODateWithMs);
        out.append(v);
    }
    return out;
}

qint64 SqliteStorage::storeWorkout(const QString &userId, std::optional<qint64> templateId, const QByteArray &json)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        fail(QStringLiteral("begin"), db.lastError());
    try {
        const qint64 user = userRowId(userId, true);
        QSqlQuery insert = prepared(db, QStringLiteral("INSERT INTO workouts (user_id, template_id, body, created_at) VALUES (?, ?, ?, ?)"));
        insert.addBindValue(user);
        insert.addBindValue(templateId ? QVariant(*templateId) : QVariant(QMetaType(QMetaType::LongLong)));
        insert.addBindValue(QString::fromUtf8(json));
        insert.addBindValue(now());
        exec(insert, QStringLiteral("add workout"));
        const qint64 id = insert.lastInsertId().toLongLong();
        if (!db.commit())
            fail(QStringLiteral("commit"), db.lastError());
        return id;
    } catch (...) {
        db.rollback();
        throw;
    }
}

std::unique_ptr<IStorage> openStorage(const QString &database)
{
    if (database.startsWith(QStringLiteral("postgres://")) || database.startsWith(QStringLiteral("postgresql://")))
        throw KinuException(QStringLiteral("storage: PostgreSQL is not built in yet; add an IStorage implementation for it"));
    return std::make_unique<SqliteStorage>(database);
}

} // namespace kinu::backend
