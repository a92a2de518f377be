// The service as the executable runs it, on several threads sharing one SQLite file, and the per-user answers each
// thread keeps: many clients at once get their own, current answers; every connection is still guarded; a
// submission through one connection (another thread, another server) shows in every other's next answer.
#include "backend_exchange.h"
#include "backend_server.h"
#include "backend_service.h"
#include "sqlite_storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace kinu;
using namespace kinu::backend;

namespace {

const QByteArray apiKey = "threads-key";
constexpr int serviceThreads = 3;
constexpr int clients = 10;

// A submission of assessment 2 (bilateral, rated by its weaker side) whose score is `tenths` × 10.
QByteArray submissionOf(const QString &user, int tenths)
{
    return QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"2\":{\"left_value\":\"%2\",\"right_value\":\"1.0\"}}}]")
        .arg(user, QString::number(tenths / 10.0, 'f', 1))
        .toUtf8();
}

QString userOf(int client) { return QStringLiteral("threads-user-%1").arg(client); }

BackendConfig configFor(const QString &database, int threads)
{
    BackendConfig config;
    config.port = 0;
    config.database = database;
    config.apiKeys = {QString::fromLatin1(apiKey)};
    config.mediaDir = QStringLiteral("/nonexistent");
    config.publicUrl = QUrl(QStringLiteral("http://kinu.test")); // the same media URLs from every server
    config.threads = threads;
    return config;
}

} // namespace

class TestBackendThreads : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BackendService> m_service;
    // One client per connection pool: their requests travel on connections of their own, which the kernel
    // spreads over the service's threads.
    std::vector<std::unique_ptr<QNetworkAccessManager>> m_clients;

    QNetworkReply *start(int client, const QUrl &base, const QString &pathAndQuery, const QByteArray &body = {})
    {
        QNetworkRequest request(QUrl(base.toString() + pathAndQuery));
        request.setRawHeader("authorization", "Apikey " + apiKey);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkAccessManager &nam = *m_clients.at(client);
        return body.isNull() ? nam.get(request) : nam.post(request, body);
    }

    // Waits for every reply and gives each one's "result"; fails the test on any error.
    static QList<QJsonValue> results(const QList<QNetworkReply *> &replies)
    {
        QList<QJsonValue> out;
        for (QNetworkReply *reply : replies) {
            if (!reply->isFinished()) {
                QSignalSpy finished(reply, &QNetworkReply::finished);
                finished.wait(20000);
            }
            const QByteArray body = reply->readAll();
            const QJsonObject json = QJsonDocument::fromJson(body).object();
            reply->deleteLater();
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 || !json.value("success").toBool()) {
                qWarning("unexpected answer: %s", body.left(300).constData());
                return {};
            }
            out << json.value("result");
        }
        return out;
    }

    // Every client asks, at once, for its user's score, stored values and list; each gets its own user's answers.
    void checkEveryClientSees(const QUrl &base, const QList<int> &tenthsOfUser, int askingClientShift)
    {
        QList<QNetworkReply *> replies;
        for (int c = 0; c < clients; ++c) {
            const int asking = (c + askingClientShift) % clients;
            replies << start(asking, base, "/api/v1/movement_health/score?user_id=" + userOf(c))
                    << start(asking, base, "/api/v1/assessment_values?user_id=" + userOf(c))
                    << start(asking, base, "/api/v1/assessments?user_id=" + userOf(c));
        }
        const QList<QJsonValue> answers = results(replies);
        QCOMPARE(answers.size(), replies.size());
        for (int c = 0; c < clients; ++c) {
            QCOMPARE(answers[3 * c]["movement_health_score"].toInt(), tenthsOfUser[c] * 10);
            const QJsonArray rows = answers[3 * c + 1].toArray();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows[0]["user_id"].toString(), userOf(c));
            QCOMPARE(rows[0]["value"].toString(), QString::number(tenthsOfUser[c] / 10.0, 'f', 1));
            bool marked = false;
            for (const QJsonValue &a : answers[3 * c + 2].toArray())
                marked = marked || (a["id"].toInt() == 2 && a["has_user_data"].toBool());
            QVERIFY(marked);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_service = std::make_unique<BackendService>(configFor(m_dir.filePath("threads.sqlite"), serviceThreads), Content::load(":/seed"));
        m_service->listen();
        QCOMPARE(m_service->threads(), serviceThreads);
        for (int c = 0; c < clients; ++c)
            m_clients.push_back(std::make_unique<QNetworkAccessManager>());
    }

    void cleanupTestCase()
    {
        m_clients.clear();
        m_service.reset();
    }

    // Submissions and reads from many connections at once, spread over the threads: every submission is stored
    // once, and every answer afterwards, whichever thread gives it, is the user's latest.
    void concurrentClientsGetTheirOwnCurrentAnswers()
    {
        const QUrl base = m_service->url();
        QList<int> tenths;
        for (int round = 0; round < 3; ++round) {
            tenths.clear();
            QList<QNetworkReply *> posts;
            for (int c = 0; c < clients; ++c) {
                tenths << (c + round * 3) % 10;
                posts << start(c, base, "/api/v1/assessment_values", submissionOf(userOf(c), tenths.last()));
            }
            const QList<QJsonValue> stored = results(posts);
            QCOMPARE(stored.size(), clients);
            QSet<qint64> ids;
            for (const QJsonValue &rows : stored) {
                QCOMPARE(rows.toArray().size(), 2);
                for (const QJsonValue &row : rows.toArray())
                    ids.insert(row["id"].toInteger());
            }
            QCOMPARE(ids.size(), 2 * clients); // no row given out twice
            // Asked by the client that submitted, then by others whose connections other threads may serve.
            checkEveryClientSees(base, tenths, 0);
            checkEveryClientSees(base, tenths, 1 + round);
        }
    }

    // Whichever thread takes a connection, its guard answers a request it refuses from the head alone.
    void everyConnectionIsGuarded_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        QTest::newRow("another HTTP version") << QByteArray("GET /api/v1/assessments HTTP/2.0\r\n\r\n") << 505;
        QTest::newRow("body over the limit") << QByteArray("POST /api/v1/assessment_values HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n") << 413;
    }

    void everyConnectionIsGuarded()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < 4 * serviceThreads; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, m_service->url().port());
            QVERIFY(socket->waitForConnected(5000));
            socket->write(head);
            socket->flush();
            sockets.push_back(std::move(socket));
        }
        for (const auto &socket : sockets) {
            QByteArray received;
            while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(10000))
                received += socket->readAll();
            received += socket->readAll();
            QVERIFY2(received.startsWith(QStringLiteral("HTTP/1.1 %1 ").arg(status).toLatin1()), received.left(100).constData());
            QVERIFY(received.contains("\"success\":false"));
            QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState); // closed after the answer
        }
    }
};

// Two servers on one SQLite file in this thread, as two threads or processes are: the answers one keeps for a user
// follow the submissions made through the other, and through itself.
class TestUserAnswerCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BackendServer> m_first;
    std::unique_ptr<BackendServer> m_second;
    QNetworkAccessManager m_nam;

    QJsonValue ask(const BackendServer &server, const QString &pathAndQuery, const QByteArray &body = {})
    {
        const QJsonObject envelope = test::exchange(m_nam, QUrl(server.url().toString() + pathAndQuery), apiKey, body);
        return envelope.value("success").toBool() ? envelope.value("result") : QJsonValue();
    }

    // Every per-user answer of `server` for `user`: the score, the flags, the prescriptions (both kinds), the
    // stored values and the list's has_user_data, as one JSON text.
    QByteArray answersOf(const BackendServer &server, const QString &user)
    {
        QJsonObject all;
        for (const char *path : {"/api/v1/movement_health/score", "/api/v1/body_segments/user_body_flags",
                                 "/api/v1/body_segments/body_segment_exercises", "/api/v1/assessment_values", "/api/v1/assessments"})
            all.insert(QString::fromLatin1(path), ask(server, QString::fromLatin1(path) + "?user_id=" + user));
        all.insert("exclude", ask(server, "/api/v1/body_segments/body_segment_exercises?exclude_all_equipment=true&user_id=" + user));
        return QJsonDocument(all).toJson(QJsonDocument::Compact);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString db = m_dir.filePath("cache.sqlite");
        m_first = std::make_unique<BackendServer>(configFor(db, 1), Content::load(":/seed"), openStorage(db));
        m_first->listen();
        m_second = std::make_unique<BackendServer>(configFor(db, 1), Content::load(":/seed"), openStorage(db));
        m_second->listen();
    }

    void cleanupTestCase()
    {
        m_first.reset();
        m_second.reset();
    }

    void answersFollowSubmissionsThroughEitherServer_data()
    {
        QTest::addColumn<bool>("throughTheOther");
        QTest::newRow("through the other server") << true;
        QTest::newRow("through the same server") << false;
    }

    void answersFollowSubmissionsThroughEitherServer()
    {
        QFETCH(bool, throughTheOther);
        const QString user = throughTheOther ? QStringLiteral("cache-other") : QStringLiteral("cache-same");
        BackendServer &reader = *m_first;
        BackendServer &writer = throughTheOther ? *m_second : *m_first;
        QCOMPARE(ask(reader, "/api/v1/movement_health/score?user_id=" + user)["movement_health_score"].toInt(), 0);
        const QByteArray empty = answersOf(reader, user);
        QCOMPARE(answersOf(reader, user), empty); // asked again: the same, from what was kept

        for (const int tenths : {2, 8, 5}) {
            QVERIFY(ask(writer, "/api/v1/assessment_values", submissionOf(user, tenths)).isArray());
            QCOMPARE(ask(reader, "/api/v1/movement_health/score?user_id=" + user)["movement_health_score"].toInt(), tenths * 10);
            // Every answer the reader gives is the one a server that never kept anything gives.
            QCOMPARE(answersOf(reader, user), answersOf(*m_second, user));
            const QString db = m_dir.filePath("cache.sqlite");
            BackendServer fresh(configFor(db, 1), Content::load(":/seed"), openStorage(db));
            fresh.listen();
            QCOMPARE(answersOf(reader, user), answersOf(fresh, user));
        }
        QVERIFY(answersOf(reader, user) != empty);
    }

    // Submissions arriving together are stored together; each is answered with its own rows, and only once they
    // are committed: the other server, on a connection of its own, reads them as soon as the answer is there.
    void submissionsArrivingTogetherAreEachAnsweredOnceCommitted()
    {
        constexpr int senders = 6;
        std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
        QList<QNetworkReply *> replies;
        for (int i = 0; i < senders; ++i) {
            clients.push_back(std::make_unique<QNetworkAccessManager>());
            QNetworkRequest request(QUrl(m_first->url().toString() + "/api/v1/assessment_values"));
            request.setRawHeader("authorization", "Apikey " + apiKey);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            replies << clients.back()->post(request, submissionOf(QStringLiteral("together-%1").arg(i), i));
        }
        // Checked as each answer arrives, before the next is taken from the event loop.
        int checked = 0;
        QSet<qint64> ids;
        for (int i = 0; i < senders; ++i) {
            QNetworkReply *reply = replies[i];
            connect(reply, &QNetworkReply::finished, this, [&, reply, i] {
                const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
                const QJsonArray rows = json.value("result").toArray();
                if (rows.size() != 2 || rows[0]["user_id"].toString() != QStringLiteral("together-%1").arg(i))
                    return;
                ids.insert(rows[0]["id"].toInteger());
                ids.insert(rows[1]["id"].toInteger());
                // A fresh connection of the other server, read straight away: no event of the first runs between.
                auto other = openStorage(m_dir.filePath("cache.sqlite"));
                if (other->latestValues(QStringLiteral("together-%1").arg(i)).size() == 2)
                    ++checked;
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(checked, senders, 20000);
        QCOMPARE(ids.size(), 2 * senders);
        for (int i = 0; i < senders; ++i) {
            QCOMPARE(ask(*m_second, "/api/v1/movement_health/score?user_id=" + QStringLiteral("together-%1").arg(i))["movement_health_score"].toInt(), i * 10);
            replies[i]->deleteLater();
        }
    }

    // Another user's submission through the other server leaves this user's answers as they are.
    void answersOfOthersStayRight()
    {
        const QString user = QStringLiteral("cache-bystander");
        QVERIFY(ask(*m_first, "/api/v1/assessment_values", submissionOf(user, 3)).isArray());
        const QByteArray before = answersOf(*m_first, user);
        QVERIFY(ask(*m_second, "/api/v1/assessment_values", submissionOf(QStringLiteral("cache-someone-else"), 9)).isArray());
        QCOMPARE(answersOf(*m_first, user), before);
        QCOMPARE(ask(*m_first, "/api/v1/movement_health/score?user_id=" + user)["movement_health_score"].toInt(), 30);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestBackendThreads threads;
        status |= QTest::qExec(&threads, argc, argv);
    }
    {
        TestUserAnswerCache cache;
        status |= QTest::qExec(&cache, argc, argv);
    }
    return status;
}

#include "tst_backend_threads.moc"
