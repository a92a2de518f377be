// The operator's commands on one user's data, run as `kinu_backend admin ...` processes against the database that a
// running kinu_backend process serves at the same time: on a SQLite file and on PostgreSQL (the private cluster of
// the CTest fixture "postgres"). The export holds what the API shows; after an erasure the running process answers
// for the user as for a new one, although it had kept answers for the user.
#include "backend_exchange.h"
#include "backend_process.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Given to each backend process on its command line and sent with each request, so the two must
// agree.
const QByteArray apiKey = "admin-test-key";

// The exit code stays -1 when the command did not end in time or crashed, so it cannot be taken
// for success.
struct CommandResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// What a client reads of a user, endpoint by endpoint; each answers a new user with the same as an erased one.
const QStringList readingEndpoints{
    QStringLiteral("/api/v1/assessments?user_id={user}"),
    QStringLiteral("/api/v1/assessment_values?user_id={user}"),
    QStringLiteral("/api/v1/movement_health/score?user_id={user}"),
    QStringLiteral("/api/v1/body_segments/user_body_flags?user_id={user}"),
    QStringLiteral("/api/v1/body_segments/body_segment_exercises?user_id={user}&exclude_all_equipment=false"),
    QStringLiteral("/api/v1/body_segments/body_segment_exercises?user_id={user}&exclude_all_equipment=true"),
};

} // namespace

class TestBackendAdmin : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<kinu::testing::BackendProcess>> m_backends;
    QHash<QString, QString> m_databases; // by engine
    QHash<QString, QUrl> m_urls;         // the running process on each engine's database
    QNetworkAccessManager m_nam;

    // Starts a backend on the engine's database; empty when it listens, or why it does not.
    QString startBackend(const QString &engine)
    {
        auto backend = std::make_unique<kinu::testing::BackendProcess>();
        if (!backend->start({"--db", m_databases.value(engine), "--api-key", apiKey, "--media", m_dir.path()}))
            return backend->failure();
        m_urls.insert(engine, backend->url());
        m_backends.push_back(std::move(backend));
        return {};
    }

    // Runs one admin command as a separate process on the engine's database file or URL. It does
    // not go through the running backend, which therefore has to notice the change by itself.
    CommandResult admin(const QString &command, const QString &user)
    {
        QFETCH(QString, engine);
        QProcess process;
        process.start(QStringLiteral(KINU_BACKEND_BIN), {"admin", command, user, "--db", m_databases.value(engine)});
        CommandResult r;
        if (!process.waitForFinished(30000))
            return r;
        // After a crash exitCode() has no meaning, so only a normal exit passes it on.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = process.readAllStandardError();
        return r;
    }

    // Without a body this is a GET: the default QByteArray is null, which is what exchange() looks
    // at.
    QJsonObject send(const QString &pathAndQuery, const QByteArray &body = {})
    {
        QFETCH(QString, engine);
        return kinu::backend::test::exchange(m_nam, QUrl(m_urls.value(engine).toString() + pathAndQuery), apiKey, body);
    }
    QJsonValue resultOf(const QString &endpoint, const QString &user)
    {
        const QJsonObject answer = send(QString(endpoint).replace(QStringLiteral("{user}"), user));
        // QVERIFY2 contains a plain return, which does not compile in a function that gives a
        // value, so it sits in a lambda. A failure is recorded for the running test, but this
        // function still goes on to its own return.
        [&] { QVERIFY2(answer.value("success").toBool(), QJsonDocument(answer).toJson().constData()); }();
        return answer.value("result");
    }

    // Three submissions (one replacing part of an earlier one) and a generated workout; gives the rows stored.
    int storeSomeData(const QString &user)
    {
        // The rows are counted from the answers, so the tests need not know how many rows a value
        // with a left and a right side takes. A refused request gives -1, which is why callers
        // check for more than 0.
        int rows = 0;
        for (const QString &values : {QStringLiteral("{\"1\":\"2\",\"2\":{\"left_value\":\"0.4\",\"right_value\":\"0.6\"}}"),
                                      QStringLiteral("{\"3\":\"1\",\"4\":{\"left_value\":\"0\",\"right_value\":null}}"),
                                      QStringLiteral("{\"1\":\"3\"}")}) {
            const QJsonObject stored = send(QStringLiteral("/api/v1/assessment_values"),
                                            QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":%2}]").arg(user, values).toUtf8());
            if (!stored.value("success").toBool())
                return -1;
            rows += int(stored.value("result").toArray().size());
        }
        // The generated workout is not part of the returned count; the tests expect exactly one
        // per call.
        if (!send(QStringLiteral("/api/v1/workout_templates/generate_workout_from_attributes?duration=10&user_id=") + user).value("success").toBool())
            return -1;
        return rows;
    }

    // The rows shared by the tests that run on both databases. The PostgreSQL row is there even
    // without a cluster, so that it is reported as skipped and not silently absent.
    static void engineRows()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }


private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_databases.insert(QStringLiteral("sqlite"), m_dir.filePath(QStringLiteral("admin.sqlite")));
        QCOMPARE(startBackend(QStringLiteral("sqlite")), QString());
        const QString urlFile = qEnvironmentVariable("KINU_TEST_POSTGRES_URL_FILE");
        if (urlFile.isEmpty())
            return; // its rows are skipped
        QFile f(urlFile);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(urlFile + QStringLiteral(": the fixture's cluster did not start")));
        m_databases.insert(QStringLiteral("postgresql"), QString::fromUtf8(f.readAll()).trimmed());
        QCOMPARE(startBackend(QStringLiteral("postgresql")), QString());
    }

    void cleanupTestCase()
    {
        m_backends.clear();
    }

    void theExportHoldsWhatTheApiShows_data() { engineRows(); }
    void theExportHoldsWhatTheApiShows()
    {
        QFETCH(QString, engine);
        if (!m_urls.contains(engine))
            QSKIP("no PostgreSQL cluster: run through ctest, whose fixture \"postgres\" starts one");
        const QString user = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const int rows = storeSomeData(user);
        QVERIFY(rows > 0);
        const CommandResult r = admin(QStringLiteral("export-user"), user);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // Nothing on stderr either: no PostgreSQL NOTICE from migrations that have nothing to do.
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QJsonParseError error;
        const QJsonObject exported = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(exported.value("user_id").toString(), user);
        QCOMPARE(exported.value("known").toBool(), true);
        QCOMPARE(exported.value("assessment_values"), resultOf(readingEndpoints[1], user));
        QCOMPARE(exported.value("movement_health_score"), resultOf(readingEndpoints[2], user).toObject().value("movement_health_score"));
        QCOMPARE(exported.value("user_body_flags"), resultOf(readingEndpoints[3], user));
        // Behind the answers: every row ever stored (the replaced value too) and the workout.
        QCOMPARE(exported.value("value_history").toArray().size(), rows);
        QCOMPARE(exported.value("workouts").toArray().size(), 1);
        QVERIFY(exported.value("workouts")[0]["workout"].toObject().contains("workout_duration"));
    }

    void anErasedUserIsAsNewInTheRunningProcess_data() { engineRows(); }
    void anErasedUserIsAsNewInTheRunningProcess()
    {
        QFETCH(QString, engine);
        if (!m_urls.contains(engine))
            QSKIP("no PostgreSQL cluster: run through ctest, whose fixture \"postgres\" starts one");
        const QString user = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Never stores anything, so the answers for this id show what a new user gets.
        const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const int rows = storeSomeData(user);
        QVERIFY(rows > 0);
        // Asked twice: the running process keeps its answers for the user by then.
        for (int i = 0; i < 2; ++i)
            for (const QString &endpoint : readingEndpoints)
                resultOf(endpoint, user);
        // Makes sure there is something to erase; otherwise the comparison with the stranger would
        // hold from the start.
        QVERIFY(!resultOf(readingEndpoints[1], user).toArray().isEmpty());

        const CommandResult r = admin(QStringLiteral("erase-user"), user);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QJsonObject erased = QJsonDocument::fromJson(r.out).object().value("erased").toObject();
        QCOMPARE(erased.value("users").toInt(), 1);
        // One for each of the three posts in storeSomeData().
        QCOMPARE(erased.value("submissions").toInt(), 3);
        QCOMPARE(erased.value("assessment_values").toInt(), rows);
        // One for each assessment, not for each post: the posts name 1 and 2, then 3 and 4, then 1
        // again, which makes four.
        QCOMPARE(erased.value("latest_submissions").toInt(), 4);
        QCOMPARE(erased.value("workouts").toInt(), 1);

        // Every endpoint is asked, because an answer kept from before the erasure could survive in
        // one of them alone.
        for (const QString &endpoint : readingEndpoints)
            QCOMPARE(resultOf(endpoint, user), resultOf(endpoint, stranger));
        // An export of an unknown user is still valid JSON; `known` is what tells the two cases
        // apart.
        const QJsonObject exported = QJsonDocument::fromJson(admin(QStringLiteral("export-user"), user).out).object();
        QCOMPARE(exported.value("known").toBool(), false);
        QVERIFY(exported.value("value_history").toArray().isEmpty());

        // Erasing again finds nothing, and the user can start anew.
        const CommandResult again = admin(QStringLiteral("erase-user"), user);
        // Finding nobody to erase is not an error: the exit code is 0 and the count of users is 0.
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(again.out).object().value("erased").toObject().value("users").toInt(), 0);
        QVERIFY(storeSomeData(user) > 0);
    }

    void anErasedUsersBytesAreInNoFileOfTheDatabase_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    // After an erasure no file of the SQLite database holds the user's bytes: not the write-ahead log, which kept
    // the pages as they were, nor the free space of the database file, while the server goes on serving it.
    void anErasedUsersBytesAreInNoFileOfTheDatabase()
    {
        const QString user = QStringLiteral("erased-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVERIFY(storeSomeData(user) > 0);
        const QString database = m_databases.value(QStringLiteral("sqlite"));
        const auto filesHolding = [&](const QByteArray &bytes) {
            QStringList holding;
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
                QFile f(database + suffix);
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains(bytes))
                    holding << QFileInfo(f).fileName();
            }
            return holding;
        };
        QVERIFY(!filesHolding(user.toUtf8()).isEmpty()); // the check can see it
        const CommandResult r = admin(QStringLiteral("erase-user"), user);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(filesHolding(user.toUtf8()), QStringList());
        QCOMPARE(QFileInfo(database + QStringLiteral("-wal")).size(), 0);
        // The server still serves, and writes, the database.
        QVERIFY(storeSomeData(QUuid::createUuid().toString(QUuid::WithoutBraces)) > 0);
        QCOMPARE(filesHolding(user.toUtf8()), QStringList());
    }

    void aWrongCommandFails()
    {
        QProcess process;
        process.start(QStringLiteral(KINU_BACKEND_BIN), {"admin", "drop-everything", "u"});
        QVERIFY(process.waitForFinished(30000));
        // An unknown command has its own exit code and prints nothing on standard output, so a
        // script reading the output cannot mistake it for a result.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }
};

// Runs with a QCoreApplication: the test needs processes and network only, and no display.
QTEST_GUILESS_MAIN(TestBackendAdmin)
#include "tst_backend_admin.moc"
