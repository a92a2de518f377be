// The backend process, killed with SIGKILL while submissions are in flight and started again on the same database,
// still has every submission it acknowledged.
#include "backend_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray apiKey = "durable-key";

// Each submission is its user's only one, so the user's stored values show whether it survived.
QByteArray submissionOf(const QString &user)
{
    return QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"1\":\"0\"}}]").arg(user).toUtf8();
}

} // namespace

class TestBackendDurability : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    kinu::testing::BackendProcess m_backend;
    QNetworkAccessManager m_nam;

    // Starts the backend on the test's database.
    bool startBackend()
    {
        return m_backend.start({"--db", m_dir.filePath("durable.sqlite"), "--api-key", apiKey, "--media", m_dir.path()});
    }

    QNetworkRequest request(const QString &pathAndQuery) const
    {
        QNetworkRequest r(QUrl(m_backend.url().toString() + pathAndQuery));
        r.setRawHeader("authorization", "Apikey " + apiKey);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return r;
    }

    // The ids of the users' stored rows, as the restarted backend lists them.
    QSet<qint64> storedIds(const QSet<QString> &users)
    {
        QSet<qint64> ids;
        for (const QString &user : users) {
            QNetworkReply *reply = m_nam.get(request("/api/v1/assessment_values?user_id=" + user));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            if (!reply->isFinished())
                finished.wait(15000);
            for (const QJsonValue &row : QJsonDocument::fromJson(reply->readAll()).object().value("result").toArray())
                ids.insert(row["id"].toInteger());
            reply->deleteLater();
        }
        return ids;
    }

private slots:
    void cleanup()
    {
        if (m_backend.process().state() != QProcess::NotRunning) {
            m_backend.process().kill();
            m_backend.process().waitForFinished();
        }
    }

    void everyAcknowledgedSubmissionSurvivesAKill()
    {
        QVERIFY(m_dir.isValid());
        QRandomGenerator random(1406);
        QSet<qint64> acknowledged;
        QSet<QString> users; // of the acknowledged submissions
        int sent = 0;
        int killAfter = 0;
        int acknowledgedNow = 0;
        int inFlight = 0;
        // Each acknowledgement sends the next submission, until the kill.
        std::function<void()> submit = [&] {
            const QString user = QStringLiteral("durable-%1").arg(++sent);
            QNetworkReply *reply = m_nam.post(request("/api/v1/assessment_values"), submissionOf(user));
            ++inFlight;
            connect(reply, &QNetworkReply::finished, this, [&, reply, user] {
                --inFlight;
                reply->deleteLater();
                const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
                if (m_backend.process().state() != QProcess::Running || !answer.value("success").toBool())
                    return;
                for (const QJsonValue &row : answer.value("result").toArray())
                    acknowledged.insert(row["id"].toInteger());
                users.insert(user);
                // Answers that were on their way when the kill was sent still count as acknowledged.
                if (++acknowledgedNow == killAfter)
                    m_backend.process().kill(); // SIGKILL
                else if (acknowledgedNow < killAfter)
                    submit();
            });
        };
        for (int round = 0; round < 5; ++round) {
            QVERIFY2(startBackend(), qPrintable(m_backend.failure()));
            const QSet<qint64> stored = storedIds(users);
            QVERIFY2(stored.contains(acknowledged), qPrintable(QStringLiteral("round %1: %2 acknowledged, %3 stored")
                                                                  .arg(round).arg(acknowledged.size()).arg(stored.size())));

            // Four submissions in flight at any time; the kill comes right after a random number of acknowledgements,
            // while the others are being stored.
            killAfter = random.bounded(5, 40);
            acknowledgedNow = 0;
            for (int i = 0; i < 4; ++i)
                submit();
            QTRY_VERIFY_WITH_TIMEOUT(m_backend.process().state() == QProcess::NotRunning && inFlight == 0, 30000);
            QCOMPARE(m_backend.process().exitStatus(), QProcess::CrashExit);
            QVERIFY(acknowledgedNow >= killAfter);
        }
        QVERIFY2(startBackend(), qPrintable(m_backend.failure()));
        QVERIFY(storedIds(users).contains(acknowledged));
        QVERIFY(acknowledged.size() >= 25);
    }

    // TERM ends the process cleanly: exit status 0, the database closed (SQLite folds its write-ahead log into the
    // file and removes it), and every answered request in the access log, which the process writes in batches.
    void termClosesTheDatabaseAndLogsEveryRequest()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString database = dir.filePath("stopped.sqlite");
        QProcess backend;
        backend.setProgram(QStringLiteral(KINU_BACKEND_BIN));
        backend.setArguments({"--port", "0", "--db", database, "--api-key", apiKey, "--media", dir.path()});
        backend.setStandardErrorFile(dir.filePath("stderr.log"));
        backend.start();
        QVERIFY(backend.waitForStarted(10000));
        QByteArray line;
        while (!line.contains('\n') && backend.waitForReadyRead(10000))
            line += backend.readAllStandardOutput();
        QVERIFY2(line.startsWith("listening on "), line.constData());
        const QString url = QString::fromLatin1(line.mid(13).trimmed());
        const int requests = 30;
        for (int i = 0; i < requests; ++i) {
            QNetworkRequest r(QUrl(url + (i % 2 ? QStringLiteral("/api/v1/assessment_values") : QStringLiteral("/api/v1/movement_health/score?user_id=stopped"))));
            r.setRawHeader("authorization", "Apikey " + apiKey);
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            QNetworkReply *reply = i % 2 ? m_nam.post(r, submissionOf(QStringLiteral("stopped"))) : m_nam.get(r);
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(reply->isFinished() || finished.wait(15000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            reply->deleteLater();
        }
        QVERIFY(QFileInfo::exists(database + QStringLiteral("-wal")));
        // An idle kept-alive connection holds a draining process until its client closes it (or --drain-timeout).
        m_nam.clearConnectionCache();
        backend.terminate();
        QVERIFY(backend.waitForFinished(15000));
        QCOMPARE(backend.exitStatus(), QProcess::NormalExit);
        QCOMPARE(backend.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(database + QStringLiteral("-wal")));
        QFile log(dir.filePath("stderr.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        int accessLines = 0;
        for (const QByteArray &l : log.readAll().split('\n'))
            if (l.contains(" kinu.backend.access: ")) {
                ++accessLines;
                QVERIFY2(l.contains(" 200 ") && l.contains(" ms user="), l.constData());
            }
        QCOMPARE(accessLines, requests);
    }
};

QTEST_GUILESS_MAIN(TestBackendDurability)
#include "tst_backend_durability.moc"
