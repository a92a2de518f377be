// Two kinu_backend processes on one database, as behind nginx: what is submitted through one is in the other's
// next answers, although each keeps the answers it gave. On a SQLite file, and on PostgreSQL (the private cluster
// of the CTest fixture "postgres").
#include "backend_exchange.h"
#include "backend_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {
// Handed to both processes at start and sent along by `send`, so the two ends always agree on it.
const QByteArray apiKey = "shared-key";
} // namespace

class TestBackendSharedDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_media;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<kinu::testing::BackendProcess>> m_backends;
    // A process's position is its start order, and the test's columns "through" and "readBack" are
    // these indexes, 0 or 1.
    QHash<QString, QList<QUrl>> m_urls; // by engine: the two processes on its database
    QNetworkAccessManager m_nam;

    // Starts a backend on `database`; empty when it listens, or why it does not.
    QString startBackend(const QString &engine, const QString &database)
    {
        auto backend = std::make_unique<kinu::testing::BackendProcess>();
        if (!backend->start({"--db", database, "--api-key", apiKey, "--media", m_media.path()}))
            return backend->failure();
        m_urls[engine] << backend->url();
        m_backends.push_back(std::move(backend));
        return {};
    }

    QJsonObject send(int backend, const QString &pathAndQuery, const QByteArray &body = {})
    {
        // Reads the column from the current data row, so `send` works only inside a test function
        // whose data has "engine".
        QFETCH(QString, engine);
        return kinu::backend::test::exchange(m_nam, QUrl(m_urls.value(engine).at(backend).toString() + pathAndQuery), apiKey, body);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        QVERIFY(m_dir.isValid());
        const QString sqlite = m_dir.filePath(QStringLiteral("shared.sqlite"));
        QCOMPARE(startBackend(QStringLiteral("sqlite"), sqlite), QString());
        QCOMPARE(startBackend(QStringLiteral("sqlite"), sqlite), QString());
        const QString urlFile = qEnvironmentVariable("KINU_TEST_POSTGRES_URL_FILE");
        if (urlFile.isEmpty())
            return; // its rows are skipped
        QFile f(urlFile);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(urlFile + QStringLiteral(": the fixture's cluster did not start")));
        const QString postgres = QString::fromUtf8(f.readAll()).trimmed();
        // Started together: both migrate the same database at once.
        QCOMPARE(startBackend(QStringLiteral("postgresql"), postgres), QString());
        QCOMPARE(startBackend(QStringLiteral("postgresql"), postgres), QString());
    }

    void cleanupTestCase()
    {
        m_backends.clear();
    }

    void aSubmissionThroughOneIsInTheOthersAnswers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("through");
        QTest::addColumn<int>("readBack");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s, first to second", engine) << QString::fromLatin1(engine) << 0 << 1;
            QTest::addRow("%s, second to first", engine) << QString::fromLatin1(engine) << 1 << 0;
        }
    }

    void aSubmissionThroughOneIsInTheOthersAnswers()
    {
        QFETCH(QString, engine);
        QFETCH(int, through);
        QFETCH(int, readBack);
        // Must come before the first `send`, which indexes the engine's URL list and would run
        // past an empty one.
        if (!m_urls.contains(engine))
            QSKIP("no PostgreSQL cluster: run through ctest, whose fixture \"postgres\" starts one");
        // A new user for each row, so the empty answers expected first hold whatever earlier rows
        // stored.
        const QString user = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Asked twice first: the reading process has answers of its own kept for the user by then.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(send(readBack, "/api/v1/assessment_values?user_id=" + user).value("result").toArray().size(), 0);
            QCOMPARE(send(readBack, "/api/v1/movement_health/score?user_id=" + user).value("result")["movement_health_score"].toInt(), 0);
            for (const QJsonValue &a : send(readBack, "/api/v1/assessments?user_id=" + user).value("result").toArray())
                QVERIFY(!a["has_user_data"].toBool());
        }

        const QJsonObject stored = send(through, "/api/v1/assessment_values",
                                        QStringLiteral(R"([{"user_id":"%1","assessment_values":{"2":{"left_value":"0.4","right_value":"0.6"}}}])").arg(user).toUtf8());
        QVERIFY2(stored.value("success").toBool(), QJsonDocument(stored).toJson().constData());
        const QJsonArray rows = stored.value("result").toArray();
        // One row per side: the left value, then the right.
        QCOMPARE(rows.size(), 2);

        const QJsonArray seen = send(readBack, "/api/v1/assessment_values?user_id=" + user).value("result").toArray();
        QCOMPARE(seen.size(), 2);
        // The same id shows that the reader returns the very row stored through the other process.
        QCOMPARE(seen[0]["id"], rows[0]["id"]);
        QCOMPARE(seen[1]["value"], QJsonValue("0.6"));
        // Both expected scores are the weaker side times 100: 0.4 and 0.6 give 40, and 1.0 and 0.9
        // give 90 further down.
        QCOMPARE(send(readBack, "/api/v1/movement_health/score?user_id=" + user).value("result")["movement_health_score"].toInt(), 40);
        bool marked = false;
        for (const QJsonValue &a : send(readBack, "/api/v1/assessments?user_id=" + user).value("result").toArray())
            marked = marked || (a["id"].toInt() == 2 && a["has_user_data"].toBool());
        QVERIFY(marked);

        // Once more, the reader having kept its answers of the first submission: a later one replaces them.
        const QJsonObject later = send(through, "/api/v1/assessment_values",
                                       QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"2\":{\"left_value\":\"1.0\",\"right_value\":\"0.9\"}}}]").arg(user).toUtf8());
        QVERIFY2(later.value("success").toBool(), QJsonDocument(later).toJson().constData());
        // An answer still kept from the first submission would give 40 here.
        QCOMPARE(send(readBack, "/api/v1/movement_health/score?user_id=" + user).value("result")["movement_health_score"].toInt(), 90);
        const QJsonArray now = send(readBack, "/api/v1/assessment_values?user_id=" + user).value("result").toArray();
        // Still two, not four: the listing shows the later values in place of the earlier ones.
        QCOMPARE(now.size(), 2);
        QCOMPARE(now[1]["value"], QJsonValue("0.9"));
    }
};

// Provides an application object for the network and process classes without needing a display.
QTEST_GUILESS_MAIN(TestBackendSharedDatabase)
#include "tst_backend_shared_database.moc"
