#include "sql_storage.h"

#include "kinu_exception.h"
#include "logging.h"
#include "postgres_storage.h"
#include "sqlite_storage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QUrl>
#include <QVariant>

#include <map>
#include <set>
#include <numeric>

namespace kinu::backend {

namespace {

// The SQLSTATE (PostgreSQL) or result code (SQLite) of the last statement that failed on this thread: every
// storage lives on one thread, so this tells its caller why the failure it caught happened.
thread_local QString lastFailureCode;

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    lastFailureCode = error.nativeErrorCode();
    throw KinuException(QStringLiteral("storage: %1: %2").arg(what, error.text()));
}

// A deadlock or a serialization failure: the engine undid the statement for another writer's sake, and the same
// work succeeds when tried again.
bool lostToAnotherWriter()
{
    return lastFailureCode == QLatin1String("40P01") || lastFailureCode == QLatin1String("40001");
}

// Text of a fixed width in UTC, the form that timeOf() reads without QDateTime's parser.
QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        fail(what, query.lastError());
}

void execText(QSqlQuery &query, const QString &sql)
{
    // Only the first 80 characters of the statement go into the message, with line breaks folded
    // into blanks.
    if (!query.exec(sql))
        fail(sql.simplified().left(80), query.lastError());
}

// The id an INSERT ... RETURNING id gave back.
qint64 returnedId(QSqlQuery &query, const QString &what)
{
    exec(query, what);
    if (!query.next())
        fail(what, query.lastError());
    const qint64 id = query.value(0).toLongLong();
    // Ends the statement so that it can be bound and run again. The id must be read first, as
    // finish() drops the row.
    query.finish();
    return id;
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // Rows are read once, in order: no copy of them is kept for scrolling back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(QStringLiteral("prepare %1").arg(sql.simplified().left(60)), query.lastError());
    return query;
}

// The statements of a migration file: separated by ";" at the end of a line, "--" lines being comments.
QStringList statementsOf(const QString &text)
{
    QStringList statements;
    QString current;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Only whole comment lines are dropped. A "--" behind code stays in the statement, and a
        // ";" before such a comment does not end it.
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        // Looks at line ends alone, without knowing SQL: two statements on one line stay together,
        // while a trigger or function body with lines ending in ";" would be cut apart.
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            // Trimmed first, so that the character chopped off is the ";" and not the line break.
            statements << current.trimmed().chopped(1);
            current.clear();
        }
    }
    // The last statement of a file may lack its ";".
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// The times this storage writes: "yyyy-MM-ddTHH:mm:ss.zzzZ", UTC. Read field by field: QDateTime::fromString
// cost more than the rest of reading a row. Any other text goes to fromString.
QDateTime timeOf(const QString &text)
{
    // Reads count digits from a fixed position: digits(20, 3) on "250" goes 2, 25, 250.
    const auto digits = [&](qsizetype at, qsizetype count) {
        int n = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    // The size is tested first, which keeps the at() calls here and in digits() within the text.
    if (text.size() == 24 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' && text.at(13) == u':' && text.at(16) == u':'
        && text.at(19) == u'.' && text.at(23) == u'Z') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2), digits(20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// A row of (value id, user row id, partner id, assessment id, submission id, side, value, created, updated).
StoredValue valueOf(const QSqlQuery &row, const QString &userId)
{
    // The columns are bound by position alone. Both SELECTs that feed this, m_latestValues and the
    // one in userData(), must keep this order.
    StoredValue v;
    v.id = row.value(0).toLongLong();
    v.userId = userId;
    v.kinuUserId = row.value(1).toLongLong();
    v.partnerId = row.value(2).toInt();
    v.assessmentId = row.value(3).toLongLong();
    v.submissionId = row.value(4).toLongLong();
    v.side = row.value(5).toString();
    // A NULL stays an absent value, distinct from an empty text.
    if (!row.value(6).isNull())
        v.value = row.value(6).toString();
    v.createdAt = timeOf(row.value(7).toString());
    v.updatedAt = timeOf(row.value(8).toString());
    return v;
}

// An absent value is bound as a NULL that still carries the text type, not as an untyped QVariant.
QVariant nullable(const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString)); }

} // namespace

SqlStorage::SqlStorage(const QString &connection, SqlEngine engine, const QString &name)
    : m_connection(connection), m_engine(std::move(engine)), m_name(name)
{
    openSession();
    migrate();
    prepareStatements();
}

void SqlStorage::openSession()
{
    QSqlDatabase db = database();
    if (!db.open())
        fail(QStringLiteral("cannot open %1").arg(m_name), db.lastError());
    QSqlQuery session(db);
    for (const QString &sql : std::as_const(m_engine.sessionStatements))
        execText(session, sql);
    m_transaction = QSqlQuery(db);
}

void SqlStorage::prepareStatements()
{
    QSqlDatabase db = database();
    m_findUser = prepared(db, QStringLiteral("SELECT id FROM users WHERE external_id = ?"));
    // Another process may add the same user at the same moment: the second insert does nothing.
    m_addUser = prepared(db, QStringLiteral("INSERT INTO users (external_id, created_at) VALUES (?, ?) ON CONFLICT (external_id) DO NOTHING"));
    m_addSubmission = prepared(db, QStringLiteral("INSERT INTO submissions (user_id, created_at) VALUES (?, ?) RETURNING id"));
    m_addValue = prepared(db, QStringLiteral(
        "INSERT INTO assessment_values (submission_id, user_id, partner_id, assessment_id, side, value, created_at, updated_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
    // Only ever forward: of two submissions stored at once by two processes, the later one stays the latest
    // whichever commits first.
    m_markLatest = prepared(db, QStringLiteral(
        "INSERT INTO latest_submissions (user_id, assessment_id, submission_id) VALUES (?, ?, ?)"
        " ON CONFLICT (user_id, assessment_id) DO UPDATE SET submission_id = excluded.submission_id"
        " WHERE latest_submissions.submission_id < excluded.submission_id"));
    m_latestValues = prepared(db, QStringLiteral(
        "SELECT v.id, u.id, v.partner_id, v.assessment_id, v.submission_id, v.side, v.value, v.created_at, v.updated_at"
        " FROM users u"
        " JOIN latest_submissions l ON l.user_id = u.id"
        " JOIN assessment_values v ON v.submission_id = l.submission_id AND v.assessment_id = l.assessment_id"
        " WHERE u.external_id = ? ORDER BY v.id"));
    m_addWorkout = prepared(db, QStringLiteral("INSERT INTO workouts (user_id, template_id, body, created_at) VALUES (?, ?, ?, ?) RETURNING id"));
    if (!m_engine.changeMark.isEmpty())
        m_changeMark = prepared(db, m_engine.changeMark);
    m_ping = prepared(db, QStringLiteral("SELECT COUNT(*) FROM schema_migrations"));
    if (!m_engine.lockUser.isEmpty())
        m_lockUser = prepared(db, m_engine.lockUser);
}

void SqlStorage::lockUsers(const QList<QList<Submission>> &requests)
{
    if (m_engine.lockUser.isEmpty())
        return;
    // The key: the first four bytes of the id's SHA-256, the same in every process. Two users sharing a key only
    // wait for each other.
    std::set<qint32> keys;
    for (const QList<Submission> &request : requests)
        for (const Submission &submission : request) {
            const QByteArray digest = QCryptographicHash::hash(submission.userId.toUtf8(), QCryptographicHash::Sha256);
            keys.insert(qFromBigEndian<qint32>(digest.constData()));
        }
    for (const qint32 key : keys) {
        m_lockUser.bindValue(0, key);
        exec(m_lockUser, QStringLiteral("lock the user"));
        m_lockUser.finish();
    }
}

SqlStorage::~SqlStorage()
{
    closeConnection();
    QSqlDatabase::removeDatabase(m_connection);
}

void SqlStorage::closeConnection() noexcept
{
    if (m_writing.owns_lock())
        m_writing.unlock();
    // The statements go before their connection.
    for (QSqlQuery *q : {&m_findUser, &m_addUser, &m_addSubmission, &m_addValue, &m_markLatest, &m_latestValues, &m_addWorkout, &m_changeMark, &m_ping, &m_lockUser, &m_transaction})
        *q = QSqlQuery();
    QSqlDatabase db = database();
    db.close();
}

void SqlStorage::ensureConnected()
{
    if (!m_lost)
        return;
    // While the database is away every request fails at once, without a connection attempt of its own.
    if (m_lastAttempt.isValid() && m_lastAttempt.elapsed() < m_backoffMs)
        throw KinuException(QStringLiteral("storage: no connection to %1 (trying again within %2 ms)").arg(m_name).arg(m_backoffMs));
    m_lastAttempt.start();
    closeConnection();
    try {
        openSession();
        prepareStatements();
    } catch (const KinuException &) {
        closeConnection();
        m_backoffMs = qBound<qint64>(50, m_backoffMs * 2, maxBackoffMs);
        throw;
    }
    m_lost = false;
    m_backoffMs = 0;
    qCInfo(lcBackend).noquote() << "connected to" << m_name << "again";
}

bool SqlStorage::connectionAnswers() noexcept
{
    QSqlQuery probe(database());
    return probe.exec(QStringLiteral("SELECT 1")) && probe.next();
}

template<class F>
auto SqlStorage::guarded(Retry retry, F &&operation) -> decltype(operation())
{
    ensureConnected();
    m_began = false;
    try {
        return operation();
    } catch (const KinuException &) {
        if (connectionAnswers())
            throw;
        // The database went away under the connection (a restart, a failover): the session and its prepared
        // statements are gone with it.
        qCWarning(lcBackend).noquote() << "lost the connection to" << m_name;
        m_lost = true;
        m_backoffMs = 0;
        m_lastAttempt.invalidate();
        if (retry == Retry::Write && m_began)
            throw; // whether it was committed cannot be known: not tried again
        ensureConnected();
        m_began = false;
        return operation();
    }
}

// false keeps Qt from opening the connection by itself, so that a failure to open is reported by
// the constructor.
QSqlDatabase SqlStorage::database() const { return QSqlDatabase::database(m_connection, false); }

void SqlStorage::migrate()
{
    QSqlQuery query(database());
    // All pending migrations share one transaction: if the third file fails, the first two of this
    // run are undone as well.
    begin();
    try {
        // Under the lock: processes starting together on one database must not create or fill the tables twice.
        if (!m_engine.migrationLock.isEmpty())
            execText(query, m_engine.migrationLock);
        execText(query, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL)"));
        QSet<QString> applied;
        // Read after the lock is held, so that the list includes what another process has just
        // committed.
        execText(query, QStringLiteral("SELECT name FROM schema_migrations"));
        while (query.next())
            applied.insert(query.value(0).toString());
        // The names are in the set by now, and the query is free to run the migration statements.
        query.finish();
        const QDir dir(m_engine.migrations);
        // Files run in the order of their names, compared as text: "10.sql" would come before
        // "2.sql", so numbers need leading zeros.
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        // An empty folder is treated as an error, because going on would leave a database without
        // tables.
        if (files.isEmpty())
            throw KinuException(QStringLiteral("storage: no migrations in %1").arg(m_engine.migrations));
        for (const QString &file : files) {
            // The file name is the only key. Editing an applied file has no effect on this
            // database, and renaming it makes it run again.
            if (applied.contains(file))
                continue;
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                throw KinuException(QStringLiteral("storage: cannot read the migration %1").arg(file));
            for (const QString &sql : statementsOf(QString::fromUtf8(f.readAll())))
                if (!query.exec(sql))
                    fail(QStringLiteral("migration %1").arg(file), query.lastError());
            // Recorded in the same transaction as its changes, so neither can be committed without
            // the other.
            QSqlQuery record = prepared(database(), QStringLiteral("INSERT INTO schema_migrations (name, applied_at) VALUES (?, ?)"));
            record.bindValue(0, file);
            record.bindValue(1, now());
            exec(record, QStringLiteral("record the migration %1").arg(file));
        }
    } catch (...) {
        rollback();
        throw;
    }
    // Outside the try block because commit() rolls back by itself when it fails.
    commit();
}

void SqlStorage::begin()
{
    if (m_engine.writeGate)
        m_writing = std::unique_lock<std::mutex>(*m_engine.writeGate);
    if (!m_transaction.exec(m_engine.beginWrite)) {
        const QSqlError error = m_transaction.lastError();
        if (m_writing.owns_lock())
            m_writing.unlock();
        fail(m_engine.beginWrite, error);
    }
    m_began = true;
}

void SqlStorage::commit()
{
    if (!m_transaction.exec(QStringLiteral("COMMIT"))) {
        // Copied first, because rollback() runs on the same query and replaces its last error.
        const QSqlError error = m_transaction.lastError();
        rollback();
        fail(QStringLiteral("commit"), error);
    }
    if (m_writing.owns_lock())
        m_writing.unlock();
}

void SqlStorage::rollback() noexcept
{
    m_transaction.exec(QStringLiteral("ROLLBACK")); // when it fails there is nothing left to undo
    // An engine may have no gate, and rollback() may run again after a failed commit() has already
    // called it. Unlocking a lock that is not held throws, which would end the program in this
    // noexcept method.
    if (m_writing.owns_lock())
        m_writing.unlock();
}

std::optional<qint64> SqlStorage::changeMark()
{
    if (m_engine.changeMark.isEmpty())
        return std::nullopt;
    return guarded(Retry::Read, [&]() -> std::optional<qint64> {
        exec(m_changeMark, QStringLiteral("read the change mark"));
        if (!m_changeMark.next())
            fail(QStringLiteral("read the change mark"), m_changeMark.lastError());
        const qint64 mark = m_changeMark.value(0).toLongLong();
        m_changeMark.finish();
        return mark;
    });
}

// Gives the internal row id of an external user id, or 0 when there is none. With create, a
// missing user is inserted in the first round and looked up again in the second, because the
// INSERT returns no id and does nothing at all if another process was quicker.
qint64 SqlStorage::userRowId(const QString &userId, bool create)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_findUser.bindValue(0, userId);
        exec(m_findUser, QStringLiteral("find user"));
        const qint64 id = m_findUser.next() ? m_findUser.value(0).toLongLong() : 0;
        m_findUser.finish();
        // Without create the first lookup decides. In the second round the result is returned as
        // it is, so there is never a third.
        if (id != 0 || !create || attempt == 1)
            return id;
        m_addUser.bindValue(0, userId);
        m_addUser.bindValue(1, now());
        exec(m_addUser, QStringLiteral("add user"));
    }
    return 0;
}

QList<StoredValue> SqlStorage::storeSubmissions(const QList<Submission> &submissions)
{
    return guarded(Retry::Write, [&] { return storeNow(submissions); });
}

QList<StoredValue> SqlStorage::storeNow(const QList<Submission> &submissions)
{
    QList<StoredValue> stored;
    begin();
    try {
        lockUsers({submissions});
        stored = insertSubmissions(submissions);
    } catch (...) {
        rollback();
        throw;
    }
    commit();
    return stored;
}

QList<BatchOutcome> SqlStorage::storeSubmissionBatch(const QList<QList<Submission>> &requests)
{
    // Rows are written in one order in every transaction of every process, by user and then by assessment (here
    // the requests by their first user; insertSubmissions() the rest), so that two batches sharing users wait for
    // each other rather than deadlock.
    const auto firstUser = [](const QList<Submission> &request) {
        QString first;
        for (const Submission &s : request)
            if (first.isNull() || s.userId < first)
                first = s.userId;
        return first;
    };
    QList<qsizetype> order(requests.size());
    std::iota(order.begin(), order.end(), 0);
    QList<QString> firstUsers;
    for (const QList<Submission> &request : requests)
        firstUsers.append(firstUser(request));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return firstUsers.at(a) < firstUsers.at(b); });

    QList<BatchOutcome> outcomes(requests.size());
    QList<qsizetype> lost; // requests undone for another writer's sake, to be tried again
    guarded(Retry::Write, [&] {
        // A request alone is its transaction: when it fails, the whole is undone without a savepoint.
        if (requests.size() == 1) {
            try {
                outcomes[0] = BatchOutcome{storeNow(requests.first()), QString()};
            } catch (const KinuException &e) {
                if (lostToAnotherWriter())
                    lost.append(0);
                else if (connectionAnswers())
                    outcomes[0] = BatchOutcome{{}, e.message()};
                else
                    throw; // the connection is gone: guarded() opens it again
            }
            return;
        }
        begin();
        try {
            lockUsers(requests);
            for (const qsizetype i : std::as_const(order)) {
                execText(m_transaction, QStringLiteral("SAVEPOINT request"));
                try {
                    outcomes[i] = BatchOutcome{insertSubmissions(requests.at(i)), QString()};
                } catch (const KinuException &e) {
                    const bool again = lostToAnotherWriter();
                    execText(m_transaction, QStringLiteral("ROLLBACK TO SAVEPOINT request"));
                    if (again)
                        lost.append(i);
                    else
                        outcomes[i] = BatchOutcome{{}, e.message()};
                }
                execText(m_transaction, QStringLiteral("RELEASE SAVEPOINT request"));
            }
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    });
    // Once this transaction's locks are released, the other writer has gone on: each goes again alone.
    for (const qsizetype i : std::as_const(lost)) {
        for (int attempt = 1;; ++attempt) {
            try {
                outcomes[i] = BatchOutcome{storeSubmissions(requests.at(i)), QString()};
                break;
            } catch (const KinuException &e) {
                if (!lostToAnotherWriter() || attempt == conflictAttempts) {
                    outcomes[i] = BatchOutcome{{}, e.message()};
                    break;
                }
            }
        }
    }
    return outcomes;
}

QList<StoredValue> SqlStorage::insertSubmissions(const QList<Submission> &submissions)
{
    // In the one order of every writer (storeSubmissionBatch()): the users' rows by user, then the latest
    // submission of each (user, assessment) in that order; the rows no other writer touches in between.
    QMap<QString, qint64> users;
    for (const Submission &submission : submissions)
        users.insert(submission.userId, 0);
    for (auto it = users.begin(); it != users.end(); ++it) {
        it.value() = userRowId(it.key(), true);
        if (it.value() == 0)
            throw KinuException(QStringLiteral("storage: the user could not be added"));
    }
    std::map<std::pair<QString, qint64>, qint64> latest; // (user, assessment) -> the submission to mark
    QList<StoredValue> stored;
    for (const Submission &submission : submissions) {
        const qint64 user = users.value(submission.userId);
        const QString at = now();
        const QDateTime time = timeOf(at);
        m_addSubmission.bindValue(0, user);
        m_addSubmission.bindValue(1, at);
        const qint64 submissionId = returnedId(m_addSubmission, QStringLiteral("add submission"));
        for (const NewValue &v : submission.values) {
            m_addValue.bindValue(0, submissionId);
            m_addValue.bindValue(1, user);
            m_addValue.bindValue(2, v.partnerId);
            m_addValue.bindValue(3, v.assessmentId);
            m_addValue.bindValue(4, v.side);
            m_addValue.bindValue(5, nullable(v.value));
            m_addValue.bindValue(6, at);
            m_addValue.bindValue(7, at);
            const qint64 id = returnedId(m_addValue, QStringLiteral("add value"));
            stored.append(StoredValue{id, submission.userId, user, v.partnerId, v.assessmentId, submissionId, v.side, v.value, time, time});
            qint64 &marked = latest[{submission.userId, v.assessmentId}];
            marked = qMax(marked, submissionId); // the later of two objects for one user
        }
    }
    for (const auto &[key, submissionId] : latest) {
        m_markLatest.bindValue(0, users.value(key.first));
        m_markLatest.bindValue(1, key.second);
        m_markLatest.bindValue(2, submissionId);
        exec(m_markLatest, QStringLiteral("mark the latest submission"));
    }
    return stored;
}

QList<StoredValue> SqlStorage::latestValues(const QString &userId)
{
    return guarded(Retry::Read, [&] {
        m_latestValues.bindValue(0, userId);
        exec(m_latestValues, QStringLiteral("read values"));
        QList<StoredValue> out;
        while (m_latestValues.next())
            out.append(valueOf(m_latestValues, userId));
        // A read left open would hold SQLite's snapshot (and its WAL) until the next one.
        m_latestValues.finish();
        return out;
    });
}

qint64 SqlStorage::storeWorkout(const QString &userId, std::optional<qint64> templateId, const QByteArray &json)
{
    return guarded(Retry::Write, [&] {
        begin();
        try {
            const qint64 user = userRowId(userId, true);
            m_addWorkout.bindValue(0, user);
            m_addWorkout.bindValue(1, templateId ? QVariant(*templateId) : QVariant(QMetaType(QMetaType::LongLong)));
            m_addWorkout.bindValue(2, QString::fromUtf8(json));
            m_addWorkout.bindValue(3, now());
            const qint64 id = returnedId(m_addWorkout, QStringLiteral("add workout"));
            commit();
            return id;
        } catch (...) {
            rollback();
            throw;
        }
    });
}

void SqlStorage::ping()
{
    guarded(Retry::Read, [&] {
        exec(m_ping, QStringLiteral("ping"));
        if (!m_ping.next())
            fail(QStringLiteral("ping"), m_ping.lastError());
        m_ping.finish();
    });
}

UserData SqlStorage::userData(const QString &userId)
{
    return guarded(Retry::Read, [&] {
        // Rare (an operator's request): prepared when used rather than on every connection's opening.
        QSqlDatabase db = database();
        QSqlQuery user = prepared(db, QStringLiteral("SELECT id, created_at FROM users WHERE external_id = ?"));
        QSqlQuery values = prepared(db, QStringLiteral(
            "SELECT v.id, v.user_id, v.partner_id, v.assessment_id, v.submission_id, v.side, v.value, v.created_at, v.updated_at"
            " FROM assessment_values v WHERE v.user_id = ? ORDER BY v.id"));
        QSqlQuery workouts = prepared(db, QStringLiteral("SELECT id, template_id, body, created_at FROM workouts WHERE user_id = ? ORDER BY id"));
        UserData data;
        // One snapshot for the three reads: a submission committed meanwhile is in all of them or in none.
        execText(m_transaction, m_engine.beginRead);
        try {
            user.bindValue(0, userId);
            exec(user, QStringLiteral("find user"));
            if (user.next()) {
                data.known = true;
                const qint64 row = user.value(0).toLongLong();
                data.createdAt = timeOf(user.value(1).toString());
                user.finish();
                values.bindValue(0, row);
                exec(values, QStringLiteral("read the user's values"));
                while (values.next())
                    data.values.append(valueOf(values, userId));
                values.finish();
                workouts.bindValue(0, row);
                exec(workouts, QStringLiteral("read the user's workouts"));
                while (workouts.next()) {
                    StoredWorkout w;
                    w.id = workouts.value(0).toLongLong();
                    if (!workouts.value(1).isNull())
                        w.templateId = workouts.value(1).toLongLong();
                    w.body = workouts.value(2).toString().toUtf8();
                    w.createdAt = timeOf(workouts.value(3).toString());
                    data.workouts.append(w);
                }
                workouts.finish();
            }
            user.finish();
        } catch (...) {
            m_transaction.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        execText(m_transaction, QStringLiteral("COMMIT"));
        return data;
    });
}

ErasedRows SqlStorage::eraseUser(const QString &userId)
{
    return guarded(Retry::Write, [&] {
        QSqlDatabase db = database();
        ErasedRows erased;
        begin();
        try {
            const qint64 user = userRowId(userId, false);
            if (user != 0) {
                // Children first: the foreign keys hold at every step.
                const auto remove = [&](const char *sql, qint64 &count) {
                    QSqlQuery query = prepared(db, QString::fromLatin1(sql));
                    query.bindValue(0, user);
                    exec(query, QString::fromLatin1(sql).left(40));
                    count = query.numRowsAffected();
                };
                remove("DELETE FROM latest_submissions WHERE user_id = ?", erased.latestSubmissions);
                remove("DELETE FROM assessment_values WHERE user_id = ?", erased.values);
                remove("DELETE FROM submissions WHERE user_id = ?", erased.submissions);
                remove("DELETE FROM workouts WHERE user_id = ?", erased.workouts);
                remove("DELETE FROM users WHERE id = ?", erased.users);
            }
        } catch (...) {
            rollback();
            throw;
        }
        commit();
        if (!m_engine.afterErase.isEmpty()) {
            QSqlQuery query(db);
            if (!query.exec(m_engine.afterErase) || !query.next())
                fail(QStringLiteral("the erasure is committed, but its log could not be cleared"), query.lastError());
            if (query.value(0).toInt() != 0)
                throw KinuException(QStringLiteral("storage: the erasure is committed, but readers kept the log from being cleared: run the erasure again"));
        }
        return erased;
    });
}

namespace {
// The match is case-sensitive and needs the full "://". Other text counts as an SQLite database.
bool isPostgres(const QString &database)
{
    return database.startsWith(QStringLiteral("postgres://")) || database.startsWith(QStringLiteral("postgresql://"));
}
} // namespace

std::unique_ptr<IStorage> openStorage(const QString &database)
{
    if (isPostgres(database))
        return std::make_unique<PostgresStorage>(database);
    return std::make_unique<SqliteStorage>(database);
}

QString databaseForDisplay(const QString &database)
{
    // Only a URL can carry a password; an SQLite name is shown unchanged, without passing through
    // QUrl, which could alter it.
    return isPostgres(database) ? QUrl(database).toString(QUrl::RemovePassword) : database;
}

} // namespace kinu::backend
