// The deployment of scripts/serve (nginx in front of two kinu_backend processes on one SQLite file) under load
// while its processes are stopped with TERM, one and then the other, and restarted one at a time on HUP: no
// request fails, and every acknowledged submission is stored.
#include "backend_exchange.h"
#include "http_load.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QUrl>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using kinu::backend::test::HttpLoad;
using kinu::backend::test::LoadAnswer;
using kinu::backend::test::LoadRequest;

namespace {
const QByteArray apiKey = "deployment-key";
} // namespace

// One run of scripts/serve: its processes' pid files are in its working folder.
struct Deployment {
    QProcess serve;
    quint16 port = 0;
    QString workdir;

    qint64 backendPid(int i) const
    {
        QFile f(workdir + QStringLiteral("/backend-%1.pid").arg(i));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

    // nginx needs its port in its configuration: one the system just gave out, taken again at once. Another
    // program may take it in between; then nginx cannot listen, the script says so, and another port is tried.
    bool start(const QTemporaryDir &dir, const QString &name, int procs)
    {
        workdir = dir.filePath(name);
        for (int attempt = 0; attempt < 5; ++attempt) {
            {
                QTcpServer probe;
                if (!probe.listen(QHostAddress::LocalHost, 0))
                    return false;
                port = probe.serverPort();
            }
            serve.setProgram(QStringLiteral(KINU_SERVE_SCRIPT));
            serve.setArguments({"--api-key", apiKey, "--port", QString::number(port), "--procs", QString::number(procs), "--threads", "2",
                                "--db", dir.filePath(name + QStringLiteral(".sqlite")), "--media", dir.path(), "--workdir", workdir, "--build",
                                QStringLiteral(KINU_BUILD_DIR)});
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kinu.backend.access=false"));
            serve.setProcessEnvironment(environment);
            serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            serve.start();
            QByteArray line;
            while (!line.contains('\n') && serve.waitForReadyRead(30000))
                line += serve.readAllStandardOutput();
            if (line.startsWith("serving on "))
                return true;
            serve.waitForFinished(10000);
        }
        return false;
    }

    bool stop()
    {
        if (serve.state() == QProcess::NotRunning)
            return true;
        serve.terminate();
        return serve.waitForFinished(30000);
    }
    // Also when a test fails half-way: the script is stopped as an operator stops it, and it stops nginx and the
    // processes (QProcess alone would kill the script and leave them running).
    ~Deployment() { stop(); }
};

// Whether a socket of the process listening on `port` holds bytes it has not read (as `ss` reports them).
bool unreadBytesOn(quint16 port)
{
    QProcess ss;
    ss.start(QStringLiteral("ss"), {"-Htn", "state", "established", "sport", "=", ":" + QString::number(port)});
    if (!ss.waitForFinished(5000))
        return false;
    for (const QByteArray &line : ss.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields.at(0).toLongLong() > 0)
            return true;
    }
    return false;
}

class TestBackendDeployment : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    Deployment m_deployment;
    QNetworkAccessManager m_nam;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_deployment.start(m_dir, QStringLiteral("serve"), 2));
    }

    void cleanupTestCase()
    {
        QVERIFY(m_deployment.stop());
    }

    // A process that ends while it holds a submission (stopped, then killed: its connection is reset after nginx
    // sent the request) cannot have the submission tried elsewhere; nginx answers 503 with the envelope.
    void aSubmissionCutOffUpstreamIs503()
    {
        Deployment single;
        QVERIFY(single.start(m_dir, QStringLiteral("single"), 1));
        const qint64 pid = single.backendPid(1);
        QVERIFY(pid > 0);
        QFile out(single.workdir + QStringLiteral("/backend-1.out"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const quint16 backendPort = QUrl(QString::fromLatin1(out.readAll().mid(13).trimmed())).port();
        QVERIFY(backendPort > 0);
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        QStringList answers;
        HttpLoad one({single.port}, 1, apiKey, [&](int) {
            return LoadRequest{"POST", "/api/v1/assessment_values", R"([{"user_id":"cut-off","assessment_values":{"1":"2"}}])"};
        }, [&](int, const LoadRequest &, const LoadAnswer &answer) { answers << QString::number(answer.status) + QLatin1Char(' ') + QString::fromUtf8(answer.body); });
        one.start();
        one.stop(); // that one request
        // Killed once nginx has passed the request on: it waits unread in the stopped process's socket.
        QTRY_VERIFY_WITH_TIMEOUT(unreadBytesOn(backendPort), 10000);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 30000);
        QCOMPARE(answers.first(), QStringLiteral("503 {\"error_message\":\"the service is not available at the moment\",\"success\":false}"));
        QTRY_VERIFY_WITH_TIMEOUT(single.backendPid(1) != pid, 30000); // started again
        QVERIFY(single.stop());
    }

    void stoppingProcessesUnderLoadFailsNoRequest()
    {
        QSet<qint64> acknowledged;
        QSet<QString> users;
        QStringList failures;
        int sent = 0;
        int answered = 0;
        // Half submissions (each its own user's only one), half reads of a score.
        HttpLoad load({m_deployment.port}, 16, apiKey, [&](int) -> LoadRequest {
            ++sent;
            if (sent % 2 == 0)
                return LoadRequest{"GET", QStringLiteral("/api/v1/movement_health/score?user_id=reader-%1").arg(sent % 7).toUtf8(), {}};
            return LoadRequest{"POST", "/api/v1/assessment_values",
                               QStringLiteral("[{\"user_id\":\"deployed-%1\",\"assessment_values\":{\"1\":\"2\"}}]").arg(sent).toUtf8()};
        }, [&](int, const LoadRequest &request, const LoadAnswer &answer) {
            ++answered;
            const QJsonObject envelope = QJsonDocument::fromJson(answer.body).object();
            if (answer.status != 200 || !envelope.value("success").toBool()) {
                failures << QStringLiteral("%1 %2: %3 %4").arg(QString::fromLatin1(request.method), QString::fromLatin1(request.path))
                                .arg(answer.status)
                                .arg(QString::fromUtf8(answer.body.left(200)));
                return;
            }
            if (request.method == "POST") {
                for (const QJsonValue &row : envelope.value("result").toArray())
                    acknowledged.insert(row["id"].toInteger());
                users.insert(QJsonDocument::fromJson(request.body).array().at(0)["user_id"].toString());
            }
        });
        load.start();
        QTRY_VERIFY_WITH_TIMEOUT(answered >= 200, 30000);

        // TERM to each process in turn, as an operator or a supervisor sends it; the script starts it again.
        for (int i = 1; i <= 2; ++i) {
            const qint64 pid = m_deployment.backendPid(i);
            QVERIFY(pid > 0);
            const int before = answered;
            QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
            QTRY_VERIFY_WITH_TIMEOUT(m_deployment.backendPid(i) != pid && ::kill(pid_t(pid), 0) != 0, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(answered >= before + 300, 30000);
        }
        // HUP: the script restarts both, one after the other.
        const qint64 first = m_deployment.backendPid(1);
        const qint64 second = m_deployment.backendPid(2);
        QCOMPARE(::kill(pid_t(m_deployment.serve.processId()), SIGHUP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_deployment.backendPid(1) != first && m_deployment.backendPid(2) != second, 60000);
        const int afterRestart = answered;
        QTRY_VERIFY_WITH_TIMEOUT(answered >= afterRestart + 200, 30000);
        load.stop();
        QTRY_COMPARE_WITH_TIMEOUT(load.inFlight(), 0, 30000);
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of %2 failed, first: %3").arg(failures.size()).arg(answered).arg(failures.value(0))));
        QCOMPARE(m_deployment.serve.state(), QProcess::Running);

        QSet<qint64> stored;
        for (const QString &user : std::as_const(users))
            for (const QJsonValue &row : kinu::backend::test::exchange(m_nam, QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/assessment_values?user_id=%2").arg(m_deployment.port).arg(user)), apiKey)
                                             .value("result")
                                             .toArray())
                stored.insert(row["id"].toInteger());
        QVERIFY2(stored.contains(acknowledged), qPrintable(QStringLiteral("%1 acknowledged, %2 stored").arg(acknowledged.size()).arg(stored.size())));
    }
};

QTEST_GUILESS_MAIN(TestBackendDeployment)
#include "tst_backend_deployment.moc"
