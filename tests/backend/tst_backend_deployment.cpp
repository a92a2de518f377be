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
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using kinu::backend::test::HttpLoad;
using kinu::backend::test::LoadAnswer;
using kinu::backend::test::LoadRequest;

namespace {
const QByteArray apiKey = "deployment-key";
} // namespace

class TestBackendDeployment : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_serve;
    quint16 m_port = 0;
    QNetworkAccessManager m_nam;

    QString workdir() const { return m_dir.filePath(QStringLiteral("serve")); }
    qint64 backendPid(int i) const
    {
        QFile f(workdir() + QStringLiteral("/backend-%1.pid").arg(i));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

    // nginx needs its port in its configuration: one the system just gave out, taken again at once. Another
    // program may take it in between; then nginx cannot listen, the script says so, and another port is tried.
    bool startServe()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            {
                QTcpServer probe;
                if (!probe.listen(QHostAddress::LocalHost, 0))
                    return false;
                m_port = probe.serverPort();
            }
            m_serve.setProgram(QStringLiteral(KINU_SERVE_SCRIPT));
            m_serve.setArguments({"--api-key", apiKey, "--port", QString::number(m_port), "--procs", "2", "--threads", "2", "--db",
                                  m_dir.filePath("deployment.sqlite"), "--media", m_dir.path(), "--workdir", workdir(), "--build",
                                  QStringLiteral(KINU_BUILD_DIR)});
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kinu.backend.access=false"));
            m_serve.setProcessEnvironment(environment);
            m_serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_serve.start();
            QByteArray line;
            while (!line.contains('\n') && m_serve.waitForReadyRead(30000))
                line += m_serve.readAllStandardOutput();
            if (line.startsWith("serving on "))
                return true;
            m_serve.waitForFinished(10000);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(startServe());
    }

    void cleanupTestCase()
    {
        if (m_serve.state() != QProcess::NotRunning) {
            m_serve.terminate();
            QVERIFY(m_serve.waitForFinished(30000));
        }
    }

    void stoppingProcessesUnderLoadFailsNoRequest()
    {
        QSet<qint64> acknowledged;
        QSet<QString> users;
        QStringList failures;
        int sent = 0;
        int answered = 0;
        // Half submissions (each its own user's only one), half reads of a score.
        HttpLoad load({m_port}, 16, apiKey, [&](int) -> LoadRequest {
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
            const qint64 pid = backendPid(i);
            QVERIFY(pid > 0);
            const int before = answered;
            QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
            QTRY_VERIFY_WITH_TIMEOUT(backendPid(i) != pid && ::kill(pid_t(pid), 0) != 0, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(answered >= before + 300, 30000);
        }
        // HUP: the script restarts both, one after the other.
        const qint64 first = backendPid(1);
        const qint64 second = backendPid(2);
        QCOMPARE(::kill(pid_t(m_serve.processId()), SIGHUP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(backendPid(1) != first && backendPid(2) != second, 60000);
        const int afterRestart = answered;
        QTRY_VERIFY_WITH_TIMEOUT(answered >= afterRestart + 200, 30000);
        load.stop();
        QTRY_COMPARE_WITH_TIMEOUT(load.inFlight(), 0, 30000);
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of %2 failed, first: %3").arg(failures.size()).arg(answered).arg(failures.value(0))));
        QCOMPARE(m_serve.state(), QProcess::Running);

        QSet<qint64> stored;
        for (const QString &user : std::as_const(users))
            for (const QJsonValue &row : kinu::backend::test::exchange(m_nam, QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/assessment_values?user_id=%2").arg(m_port).arg(user)), apiKey)
                                             .value("result")
                                             .toArray())
                stored.insert(row["id"].toInteger());
        QVERIFY2(stored.contains(acknowledged), qPrintable(QStringLiteral("%1 acknowledged, %2 stored").arg(acknowledged.size()).arg(stored.size())));
    }
};

QTEST_GUILESS_MAIN(TestBackendDeployment)
#include "tst_backend_deployment.moc"
