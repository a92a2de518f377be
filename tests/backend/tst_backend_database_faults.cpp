// What production does to the database under running kinu_backend processes, on a PostgreSQL cluster of this
// test's own (the CTest fixture "postgres_faults", which it halts and resumes): a restart of the database under
// load, after which every process finds it again by itself and nothing acknowledged is lost; and many writers
// sharing users at once, none of whom ever gets an error.
#include "backend_exchange.h"
#include "backend_process.h"
#include "http_load.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <random>

using kinu::backend::test::HttpLoad;
using kinu::backend::test::LoadAnswer;
using kinu::backend::test::LoadRequest;

namespace {

const QByteArray apiKey = "database-faults-key";

// What any process of the test's deployment may be sent: answers to four assessments, two of them bilateral.
const QList<QByteArray> someValues{R"("1":"2")", R"("2":{"left_value":"0.4","right_value":"0.6"})", R"("3":"1")",
                                   R"("4":{"left_value":"0","right_value":null})"};

} // namespace

class TestBackendDatabaseFaults : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_database;
    std::vector<std::unique_ptr<kinu::testing::BackendProcess>> m_backends;
    QList<quint16> m_ports;
    QNetworkAccessManager m_nam;

    // Starts a backend on the cluster's database; empty when it listens, or why it does not.
    QString startBackend()
    {
        auto backend = std::make_unique<kinu::testing::BackendProcess>();
        // The processes' warnings while the database is away are expected; the access log is not wanted here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kinu.backend.access=false"));
        backend->process().setProcessEnvironment(environment);
        if (!backend->start({"--db", m_database, "--api-key", apiKey, "--media", m_dir.path(), "--threads", "4"}))
            return backend->failure();
        m_ports << backend->port();
        m_backends.push_back(std::move(backend));
        return {};
    }

    QUrl url(int backend, const QString &pathAndQuery) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_ports.at(backend)).arg(pathAndQuery));
    }

    int healthStatus(int backend)
    {
        QNetworkReply *reply = m_nam.get(QNetworkRequest(url(backend, QStringLiteral("/healthz"))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(5000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // Runs the fixture's cluster script (halt or resume) without holding up the event loop, so the load goes on.
    bool cluster(const QString &command)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        // The cluster is the test's ground, not the code under test: like the fixture that first starts it, it runs
        // without the test's preloads (in a sanitized build the server hangs with the ASan runtime preloaded).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LD_PRELOAD"));
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral(KINU_POSTGRES_CLUSTER), {command, QStringLiteral(KINU_POSTGRES_FAULTS_STATE)});
        return QTest::qWaitFor([&] { return script.state() == QProcess::NotRunning; }, 60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    // The ids of the stored rows of `users`, as process 0 lists them.
    QSet<qint64> storedIds(const QSet<QString> &users)
    {
        QSet<qint64> ids;
        for (const QString &user : users)
            for (const QJsonValue &row :
                 kinu::backend::test::exchange(m_nam, url(0, "/api/v1/assessment_values?user_id=" + user), apiKey).value("result").toArray())
                ids.insert(row["id"].toInteger());
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile f(QStringLiteral(KINU_POSTGRES_FAULTS_STATE) + QStringLiteral("/url"));
        QVERIFY2(f.open(QIODevice::ReadOnly), "the fixture's cluster did not start: run through ctest, whose fixture \"postgres_faults\" starts it");
        m_database = QString::fromUtf8(f.readAll()).trimmed();
        QCOMPARE(startBackend(), QString());
        QCOMPARE(startBackend(), QString());
    }

    void cleanupTestCase()
    {
        m_backends.clear();
    }

    // The database stops at once (as in a crash or a failover) while submissions arrive, and comes back: within a
    // few seconds every process answers /healthz with 200 and stores submissions again, and everything a process
    // acknowledged, before or after, is stored.
    void aRestartedDatabaseIsFoundAgainUnderLoad()
    {
        QSet<qint64> acknowledged;
        QSet<QString> users; // of acknowledged submissions
        int sent = 0;
        int stored = 0;
        HttpLoad load(m_ports, 8, apiKey, [&](int) {
            const QString user = QStringLiteral("restart-%1").arg(++sent);
            return LoadRequest{"POST", "/api/v1/assessment_values",
                               QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"1\":\"2\"}}]").arg(user).toUtf8()};
        }, [&](int, const LoadRequest &request, const LoadAnswer &answer) {
            const QJsonObject envelope = QJsonDocument::fromJson(answer.body).object();
            if (answer.status != 200 || !envelope.value("success").toBool())
                return;
            ++stored;
            for (const QJsonValue &row : envelope.value("result").toArray())
                acknowledged.insert(row["id"].toInteger());
            users.insert(QJsonDocument::fromJson(request.body).array().at(0)["user_id"].toString());
        });
        load.start();
        QTRY_VERIFY_WITH_TIMEOUT(stored >= 100, 30000);

        QVERIFY(cluster(QStringLiteral("halt")));
        const int storedWhenHalted = stored;
        // While the database is away the processes say so.
        for (int backend = 0; backend < m_ports.size(); ++backend)
            QTRY_COMPARE_WITH_TIMEOUT(healthStatus(backend), 503, 10000);
        QVERIFY(cluster(QStringLiteral("resume")));
        QElapsedTimer sinceBack;
        sinceBack.start();
        for (int backend = 0; backend < m_ports.size(); ++backend)
            QTRY_COMPARE_WITH_TIMEOUT(healthStatus(backend), 200, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(stored >= storedWhenHalted + 100, 10000);
        qInfo("every process healthy %lld ms after the database was back", sinceBack.elapsed());
        load.stop();
        QTRY_COMPARE_WITH_TIMEOUT(load.inFlight(), 0, 30000);

        const QSet<qint64> ids = storedIds(users);
        QVERIFY2(ids.contains(acknowledged), qPrintable(QStringLiteral("%1 rows acknowledged, %2 of them stored")
                                                             .arg(acknowledged.size()).arg(QSet<qint64>(ids).intersect(acknowledged).size())));
        // Every process writes again, not only the one that answered first.
        for (int backend = 0; backend < m_ports.size(); ++backend) {
            const QJsonObject answer = kinu::backend::test::exchange(
                m_nam, url(backend, "/api/v1/assessment_values"), apiKey,
                QStringLiteral("[{\"user_id\":\"after-%1\",\"assessment_values\":{\"1\":\"2\"}}]").arg(backend).toUtf8());
            QVERIFY2(answer.value("success").toBool(), QJsonDocument(answer).toJson().constData());
        }
    }

    // 64 connections over two processes of four threads submit at once for a few shared users, several users to a
    // request in any order: no request may end in anything but success (PostgreSQL would report deadlocks between
    // the processes' transactions otherwise).
    void concurrentWritersSharingUsersAllSucceed()
    {
        const QString prefix = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
        QRandomGenerator random(3307);
        int sent = 0;
        int answered = 0;
        QStringList failures;
        const int total = 64 * 40;
        HttpLoad load(m_ports, 64, apiKey, [&](int) {
            ++sent;
            QStringList objects;
            const int count = 1 + int(random.bounded(3));
            for (int o = 0; o < count; ++o) {
                QList<QByteArray> values = someValues;
                std::shuffle(values.begin(), values.end(), std::mt19937(random.generate()));
                objects << QStringLiteral("{\"user_id\":\"%1-%2\",\"assessment_values\":{%3}}")
                               .arg(prefix)
                               .arg(random.bounded(6))
                               .arg(QString::fromLatin1(values.mid(0, 2 + random.bounded(3)).join(',')));
            }
            return LoadRequest{"POST", "/api/v1/assessment_values", ("[" + objects.join(',') + "]").toUtf8()};
        }, [&](int, const LoadRequest &, const LoadAnswer &answer) {
            ++answered;
            if (answer.status != 200 || !QJsonDocument::fromJson(answer.body).object().value("success").toBool())
                failures << QString::number(answer.status) + QLatin1Char(' ') + QString::fromUtf8(answer.body.left(200));
        });
        load.start();
        QTRY_VERIFY_WITH_TIMEOUT(sent >= total, 120000);
        load.stop();
        QTRY_COMPARE_WITH_TIMEOUT(load.inFlight(), 0, 60000);
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of %2 failed, first: %3").arg(failures.size()).arg(answered).arg(failures.value(0))));
    }
};

QTEST_GUILESS_MAIN(TestBackendDatabaseFaults)
#include "tst_backend_database_faults.moc"
