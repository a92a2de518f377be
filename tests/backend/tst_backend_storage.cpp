// The storage contract, the same for every engine: each test runs on SQLite and on PostgreSQL (the private cluster
// of the CTest fixture "postgres", named by the file in KINU_TEST_POSTGRES_URL_FILE).
#include "kinu_exception.h"
#include "sqlite_storage.h"
#include "storage.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace kinu;
using namespace kinu::backend;

class TestBackendStorage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_postgres; // the test cluster's URL; empty when there is none

    QString database(const QString &engine) const
    {
        return engine == QLatin1String("postgresql") ? m_postgres : m_dir.filePath(QStringLiteral("contract.sqlite"));
    }

    // The database of the current row's engine (init() skips the rows of an engine that is not there).
    QString currentDatabase()
    {
        QFETCH_GLOBAL(QString, engine);
        return database(engine);
    }

    // A user id of this test alone: the PostgreSQL database outlives a test.
    static QString user(const char *name) { return QStringLiteral("%1-%2").arg(QLatin1String(name), QUuid::createUuid().toString(QUuid::WithoutBraces)); }

    static QStringList sidesOf(const QList<StoredValue> &values, qint64 assessmentId)
    {
        QStringList sides;
        for (const StoredValue &v : values)
            if (v.assessmentId == assessmentId)
                sides << v.side + QLatin1Char('=') + v.value.value_or(QStringLiteral("null"));
        return sides;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString urlFile = qEnvironmentVariable("KINU_TEST_POSTGRES_URL_FILE");
        if (!urlFile.isEmpty()) {
            QFile f(urlFile);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(urlFile + QStringLiteral(": the fixture's cluster did not start")));
            m_postgres = QString::fromUtf8(f.readAll()).trimmed();
        }
    }

    void initTestCase_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    void init()
    {
        QFETCH_GLOBAL(QString, engine);
        if (database(engine).isEmpty())
            QSKIP("no PostgreSQL cluster: run through ctest, whose fixture \"postgres\" starts one");
    }

    // Of each assessment, the values of the user's latest submission count: both sides of a bilateral one, or
    // the one side that was sent last time.
    void latestValuesAreThoseOfTheLatestSubmissionOfEachAssessment()
    {
        const auto storage = openStorage(currentDatabase());
        const QString u = user("latest");
        const QList<StoredValue> first = storage->storeSubmissions(
            {Submission{u, {NewValue{1, 1, "single", "2"}, NewValue{1, 2, "left", "0.4"}, NewValue{1, 2, "right", "0.6"}}}});
        QCOMPARE(first.size(), 3);
        QCOMPARE(first[0].submissionId, first[2].submissionId);
        QVERIFY(first[0].id < first[1].id && first[1].id < first[2].id);
        QVERIFY(first[0].createdAt.isValid());
        QCOMPARE(first[0].createdAt, first[0].updatedAt);

        QList<StoredValue> latest = storage->latestValues(u);
        QCOMPARE(latest.size(), 3);
        for (qsizetype i = 0; i < latest.size(); ++i) {
            QCOMPARE(latest[i].id, first[i].id);
            QCOMPARE(latest[i].userId, u);
            QCOMPARE(latest[i].kinuUserId, first[i].kinuUserId);
            QCOMPARE(latest[i].submissionId, first[i].submissionId);
            QCOMPARE(latest[i].createdAt, first[i].createdAt);
        }

        // A later submission of assessment 2 with its left side only replaces both sides; assessment 1 stays.
        storage->storeSubmissions({Submission{u, {NewValue{1, 2, "left", "1.0"}}}});
        latest = storage->latestValues(u);
        QCOMPARE(sidesOf(latest, 1), QStringList{"single=2"});
        QCOMPARE(sidesOf(latest, 2), QStringList{"left=1.0"});

        // Two objects for one assessment in one call: the later one is the latest. A null value is kept as null.
        storage->storeSubmissions({Submission{u, {NewValue{1, 1, "single", "0"}}}, Submission{u, {NewValue{1, 1, "single", std::nullopt}}}});
        QCOMPARE(sidesOf(storage->latestValues(u), 1), QStringList{"single=null"});

        QVERIFY(storage->latestValues(user("nobody")).isEmpty());
    }

    // A long history does not change which values are current.
    void aLongHistoryKeepsOnlyTheLatest()
    {
        const auto storage = openStorage(currentDatabase());
        const QString u = user("history");
        QList<Submission> batch;
        for (int i = 0; i < 300; ++i)
            batch.append(Submission{u, {NewValue{1, 1 + i % 3, "single", QString::number(i)}}});
        storage->storeSubmissions(batch);
        const QList<StoredValue> latest = storage->latestValues(u);
        QCOMPARE(sidesOf(latest, 1), QStringList{"single=297"});
        QCOMPARE(sidesOf(latest, 2), QStringList{"single=298"});
        QCOMPARE(sidesOf(latest, 3), QStringList{"single=299"});
        QCOMPARE(latest.size(), 3);
    }

    // A value the schema refuses fails the whole call: nothing of it is stored, the latest values stay.
    void aFailedCallStoresNothing()
    {
        const auto storage = openStorage(currentDatabase());
        const QString u = user("atomic");
        storage->storeSubmissions({Submission{u, {NewValue{1, 1, "single", "1"}}}});
        QVERIFY_THROWS_EXCEPTION(KinuException, storage->storeSubmissions({Submission{u, {NewValue{1, 1, "single", "3"}}},
                                                                           Submission{u, {NewValue{1, 4, QString(), "1"}}}}));
        QCOMPARE(sidesOf(storage->latestValues(u), 1), QStringList{"single=1"});
        QCOMPARE(sidesOf(storage->latestValues(u), 4), QStringList{});
        const QString v = user("atomic-new");
        QVERIFY_THROWS_EXCEPTION(KinuException, storage->storeSubmissions({Submission{v, {NewValue{1, 1, "single", "1"}, NewValue{1, 1, QString(), "1"}}}}));
        QVERIFY(storage->latestValues(v).isEmpty());
        // The storage goes on working after the failure.
        storage->storeSubmissions({Submission{v, {NewValue{1, 1, "single", "2"}}}});
        QCOMPARE(sidesOf(storage->latestValues(v), 1), QStringList{"single=2"});
    }

    // Requests stored together: each is all or nothing on its own, a failing one leaves the others stored, and
    // the outcomes come in the order of the requests.
    void aBatchStoresEachRequestOnItsOwn()
    {
        const auto storage = openStorage(currentDatabase());
        const QString a = user("batch-a");
        const QString b = user("batch-b");
        const QString c = user("batch-c");
        const QList<BatchOutcome> outcomes = storage->storeSubmissionBatch({
            {Submission{a, {NewValue{1, 1, "single", "1"}}}},
            // The second object of this request fails: its first object goes too.
            {Submission{b, {NewValue{1, 1, "single", "2"}}}, Submission{b, {NewValue{1, 3, QString(), "2"}}}},
            {Submission{c, {NewValue{1, 2, "left", "0.5"}, NewValue{1, 2, "right", "0.7"}}}, Submission{a, {NewValue{1, 3, "single", "0"}}}},
        });
        QCOMPARE(outcomes.size(), 3);
        QVERIFY(outcomes[0].failure.isEmpty());
        QCOMPARE(outcomes[0].stored.size(), 1);
        QVERIFY(!outcomes[1].failure.isEmpty());
        QVERIFY(outcomes[1].stored.isEmpty());
        QVERIFY(outcomes[2].failure.isEmpty());
        QCOMPARE(outcomes[2].stored.size(), 3);
        QVERIFY(outcomes[0].stored[0].id < outcomes[2].stored[0].id);

        QCOMPARE(sidesOf(storage->latestValues(a), 1), QStringList{"single=1"});
        QCOMPARE(sidesOf(storage->latestValues(a), 3), QStringList{"single=0"});
        QVERIFY(storage->latestValues(b).isEmpty());
        QCOMPARE(sidesOf(storage->latestValues(c), 2), (QStringList{"left=0.5", "right=0.7"}));
        // Another connection sees what the batch stored: it is committed when the call returns.
        const auto other = openStorage(currentDatabase());
        QCOMPARE(other->latestValues(c).size(), 2);
        QCOMPARE(other->latestValues(a).size(), 2);
        // And the storage goes on: the failed user can store now.
        storage->storeSubmissionBatch({{Submission{b, {NewValue{1, 1, "single", "2"}}}}});
        QCOMPARE(sidesOf(other->latestValues(b), 1), QStringList{"single=2"});

        // A request alone that fails: its outcome says so, nothing of it is stored.
        const QString d = user("batch-d");
        const QList<BatchOutcome> alone =
            storage->storeSubmissionBatch({{Submission{d, {NewValue{1, 1, "single", "1"}}}, Submission{d, {NewValue{1, 3, QString(), "1"}}}}});
        QCOMPARE(alone.size(), 1);
        QVERIFY(!alone[0].failure.isEmpty());
        QVERIFY(other->latestValues(d).isEmpty());
    }

    void usersAreApart()
    {
        const auto storage = openStorage(currentDatabase());
        const QString a = user("a");
        const QString b = user("b");
        storage->storeSubmissions({Submission{a, {NewValue{1, 1, "single", "1"}}}, Submission{b, {NewValue{1, 3, "single", "2"}}}});
        const QList<StoredValue> ofA = storage->latestValues(a);
        const QList<StoredValue> ofB = storage->latestValues(b);
        QCOMPARE(ofA.size(), 1);
        QCOMPARE(ofB.size(), 1);
        QCOMPARE(ofA[0].assessmentId, 1);
        QCOMPARE(ofB[0].assessmentId, 3);
        QVERIFY(ofA[0].kinuUserId != ofB[0].kinuUserId);
    }

    void workoutsGetIncreasingIds()
    {
        const auto storage = openStorage(currentDatabase());
        const QString u = user("workout");
        const qint64 first = storage->storeWorkout(u, 3, "{}");
        const qint64 second = storage->storeWorkout(u, std::nullopt, R"({"workout_blocks":[]})");
        QVERIFY(first > 0);
        QVERIFY(second > first);
    }

    // Two storages on one database, as two processes have: what one stores the other reads, and both may open
    // (and migrate) the database at once.
    void twoConnectionsShareTheDatabase()
    {
        const QString db = currentDatabase();
        const auto one = openStorage(db);
        const auto two = openStorage(db);
        const QString u = user("shared");
        one->storeSubmissions({Submission{u, {NewValue{1, 1, "single", "1"}}}});
        two->storeSubmissions({Submission{u, {NewValue{1, 3, "single", "2"}}}});
        QCOMPARE(one->latestValues(u).size(), 2);
        QCOMPARE(two->latestValues(u).size(), 2);
        one->storeSubmissions({Submission{u, {NewValue{1, 3, "single", "0"}}}});
        QCOMPARE(sidesOf(two->latestValues(u), 3), QStringList{"single=0"});
    }

    // The change mark, on which kept answers depend: it moves when another connection commits, and only then. An
    // engine without one gives none, ever.
    void theChangeMarkMovesWithCommitsOfOtherConnections()
    {
        QFETCH_GLOBAL(QString, engine);
        const QString db = currentDatabase();
        const auto reader = openStorage(db);
        const auto writer = openStorage(db);
        const QString u = user("mark");
        const std::optional<qint64> before = reader->changeMark();
        if (engine == QLatin1String("postgresql")) {
            QVERIFY(!before);
            writer->storeSubmissions({Submission{u, {NewValue{1, 1, "single", "1"}}}});
            QVERIFY(!reader->changeMark());
            return;
        }
        QVERIFY(before.has_value());
        reader->latestValues(u);
        QVERIFY(reader->changeMark() == before); // reading changes nothing

        writer->storeSubmissions({Submission{u, {NewValue{1, 1, "single", "1"}}}});
        const std::optional<qint64> afterSubmission = reader->changeMark();
        QVERIFY(afterSubmission != before);
        writer->storeWorkout(u, 1, "{}");
        const std::optional<qint64> afterWorkout = reader->changeMark();
        QVERIFY(afterWorkout != afterSubmission);

        // The reader's own commits are its own to account for.
        reader->storeSubmissions({Submission{u, {NewValue{1, 3, "single", "2"}}}});
        QVERIFY(reader->changeMark() == afterWorkout);
        // A failed write commits nothing.
        QVERIFY_THROWS_EXCEPTION(KinuException, writer->storeSubmissions({Submission{u, {NewValue{1, 1, QString(), "1"}}}}));
        QVERIFY(reader->changeMark() == afterWorkout);
    }

    // What is stored is there when the database is opened again.
    void reopeningKeepsEverything()
    {
        const QString db = currentDatabase();
        const QString u = user("reopen");
        qint64 id = 0;
        {
            const auto storage = openStorage(db);
            id = storage->storeSubmissions({Submission{u, {NewValue{1, 2, "left", "0.5"}}}}).first().id;
        }
        const auto reopened = openStorage(db);
        const QList<StoredValue> values = reopened->latestValues(u);
        QCOMPARE(values.size(), 1);
        QCOMPARE(values[0].id, id);
        QCOMPARE(values[0].value, std::optional<QString>("0.5"));
    }
};

// SQLite alone: its settings, and a database made before migrations were tracked.
class TestSqliteStorage : public QObject {
    Q_OBJECT

private slots:
    void durableSettings()
    {
        QTemporaryDir dir;
        SqliteStorage storage(dir.filePath("db.sqlite"));
        QCOMPARE(storage.pragma("journal_mode"), QStringLiteral("wal"));
        QCOMPARE(storage.pragma("synchronous"), QStringLiteral("2")); // FULL: acknowledged rows survive a power loss
        QCOMPARE(storage.pragma("foreign_keys"), QStringLiteral("1"));
    }

    // The values of a database of the first schema, without the latest-submission table, are read as before.
    void anUntrackedDatabaseIsMigrated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.sqlite");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QFile schema(QStringLiteral(":/migrations/sqlite/001_schema.sql"));
            QVERIFY(schema.open(QIODevice::ReadOnly));
            QSqlQuery q(db);
            for (const QString &sql : QString::fromUtf8(schema.readAll()).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!sql.trimmed().isEmpty())
                    QVERIFY2(q.exec(sql), qPrintable(sql));
            for (const char *sql : {"INSERT INTO users VALUES (1, 'old', '2024-01-01T00:00:00.000Z')",
                                    "INSERT INTO submissions VALUES (1, 1, '2024-01-01T00:00:00.000Z')",
                                    "INSERT INTO submissions VALUES (2, 1, '2024-01-02T00:00:00.000Z')",
                                    "INSERT INTO assessment_values VALUES (1, 1, 1, 1, 1, 'single', '0', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')",
                                    "INSERT INTO assessment_values VALUES (2, 1, 1, 1, 2, 'left', '0.1', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')",
                                    "INSERT INTO assessment_values VALUES (3, 2, 1, 1, 1, 'single', '3', '2024-01-02T00:00:00.000Z', '2024-01-02T00:00:00.000Z')"})
                QVERIFY2(q.exec(QLatin1String(sql)), sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        SqliteStorage storage(path);
        const QList<StoredValue> values = storage.latestValues(QStringLiteral("old"));
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0].id, 2); // assessment 2, from the first submission
        QCOMPARE(values[1].id, 3); // assessment 1, from the second
        QCOMPARE(values[1].createdAt, QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::UTC));
        // New values carry on after the old ones.
        QVERIFY(storage.storeSubmissions({Submission{"old", {NewValue{1, 1, "single", "1"}}}}).first().id > 3);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestBackendStorage contract;
        status |= QTest::qExec(&contract, argc, argv);
    }
    {
        TestSqliteStorage sqlite;
        status |= QTest::qExec(&sqlite, argc, argv);
    }
    return status;
}

#include "tst_backend_storage.moc"
