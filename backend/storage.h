#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace kinu::backend {

// One value of a submission, as it is to be stored. A bilateral assessment gives two: side "left" and "right".
struct NewValue {
    int partnerId = 0;
    qint64 assessmentId = 0;
    QString side; // "single", "left" or "right"
    std::optional<QString> value;
};

// The values one user submitted in one request object.
struct Submission {
    QString userId;
    QList<NewValue> values;
};

// One stored value. Values stored together share a submissionId; the latest submission of an assessment
// holds the user's current values for it.
struct StoredValue {
    qint64 id = 0;
    QString userId;
    qint64 kinuUserId = 0;
    int partnerId = 0;
    qint64 assessmentId = 0;
    qint64 submissionId = 0;
    QString side;
    std::optional<QString> value;
    QDateTime createdAt;
    QDateTime updatedAt;
};

// What became of one request of a batch of submissions: its stored rows, or why none of it was stored.
struct BatchOutcome {
    QList<StoredValue> stored;
    QString failure; // empty when stored
};

// A generated workout as stored.
struct StoredWorkout {
    qint64 id = 0;
    std::optional<qint64> templateId;
    QByteArray body; // the workout's JSON
    QDateTime createdAt;
};

// Everything stored for one user: what an export gives and an erasure removes.
struct UserData {
    bool known = false; // whether the user has a row at all
    QDateTime createdAt;
    QList<StoredValue> values; // every value ever stored, by id; the latest ones among them are the current
    QList<StoredWorkout> workouts;
};

// How many rows of each table an erasure removed.
struct ErasedRows {
    qint64 users = 0;
    qint64 submissions = 0;
    qint64 values = 0;
    qint64 latestSubmissions = 0;
    qint64 workouts = 0;
};

// Everything the service writes and reads back. The endpoints only see this interface; SQLite and PostgreSQL
// implement it (sql_storage.h). Failures throw a KinuException.
class IStorage {
public:
    virtual ~IStorage() = default;

    // Stores all submissions in one transaction: all or nothing. Returns the stored rows in order.
    virtual QList<StoredValue> storeSubmissions(const QList<Submission> &submissions) = 0;
    // Stores the submissions of several requests in one transaction, each request all or nothing within it: one
    // that fails is undone alone and the others are stored. Returns once the transaction is committed, as durably
    // as the engine is configured to, one outcome per request in order. Throws when the transaction as a whole
    // fails; then none of them is stored.
    virtual QList<BatchOutcome> storeSubmissionBatch(const QList<QList<Submission>> &requests) = 0;
    // The values of the user's latest submission of each assessment (both sides of a bilateral one), by id.
    // Costs the same however many values the user stored before.
    virtual QList<StoredValue> latestValues(const QString &userId) = 0;
    // Keeps a generated workout (its JSON) and gives its id.
    virtual qint64 storeWorkout(const QString &userId, std::optional<qint64> templateId, const QByteArray &json) = 0;
    // A number that differs from the one given before whenever another connection (of this process or another)
    // has committed changes since; this connection's own writes do not change it. nullopt when the engine cannot
    // tell cheaply: then nothing read may be kept for later.
    virtual std::optional<qint64> changeMark() = 0;

    // Everything stored for the user, read in one snapshot.
    virtual UserData userData(const QString &userId) = 0;
    // Removes everything stored for the user in one transaction. Other connections see it as any commit: SQLite's
    // change mark moves, so every process's kept answers for the user are dropped. On SQLite the deleted rows are
    // overwritten and the write-ahead log is checkpointed and cut after the commit, so no copy of them stays in
    // the files; throws when readers keep the log from being cut (the erasure itself is committed then).
    virtual ErasedRows eraseUser(const QString &userId) = 0;
    // Throws when the database does not answer a read of the schema.
    virtual void ping() = 0;
};

// "postgresql://..." (or "postgres://...") opens PostgreSQL, anything else is a SQLite file or ":memory:".
// Missing migrations are applied first.
std::unique_ptr<IStorage> openStorage(const QString &database);

// The database named without its password, for messages.
QString databaseForDisplay(const QString &database);

} // namespace kinu::backend
