// The service's connections as a client on a plain socket sees them: bad requests answered from their head and
// closed, bodies over the limit refused before they are sent, connections that idle or stall closed after the
// configured time, and large answers written only as fast as the client reads them.
#include "backend_server.h"
#include "file_range_stream.h"
#include "sqlite_storage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kinu;
using namespace kinu::backend;

namespace {

constexpr qint64 bigFileSize = 40 * 1024 * 1024;

QByteArray pattern(qint64 at, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(((at + i) * 131 + (at + i) / 4096) % 251);
    return bytes;
}

// A client on a plain socket, to send what no HTTP library would. It takes what arrives only while `reading`.
class RawClient {
public:
    explicit RawClient(quint16 port, bool reading = true) : m_reading(reading)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            if (m_reading)
                received += socket.readAll();
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [this] { closed = true; });
        if (!reading)
            socket.setReadBufferSize(64 * 1024); // what this client does not read stays with the service
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(5000);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    void startReading()
    {
        m_reading = true;
        socket.setReadBufferSize(0);
        received += socket.readAll();
    }
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }
    QByteArray body() const { return received.mid(received.indexOf("\r\n\r\n") + 4); }

    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

private:
    bool m_reading;
};

const QByteArray apiKey = "test-key";

} // namespace

class TestBackendConnections : public QObject {
    Q_OBJECT

    QTemporaryDir m_media;
    std::unique_ptr<BackendServer> m_server;

    QList<QTcpSocket *> serverSockets() const { return m_server->findChildren<QTcpSocket *>(); }
    // The service's end of a client's connection, once accepted.
    QTcpSocket *serverEndOf(const RawClient &client) const
    {
        for (QTcpSocket *socket : serverSockets())
            if (socket->peerPort() == client.socket.localPort())
                return socket;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        QFile big(m_media.filePath("big.mp4"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        for (qint64 at = 0; at < bigFileSize; at += 1024 * 1024)
            big.write(pattern(at, 1024 * 1024));
        big.close();
        BackendConfig config;
        config.port = 0;
        config.database = QStringLiteral(":memory:");
        config.apiKeys = {QString::fromLatin1(apiKey)};
        config.mediaDir = m_media.path();
        config.idleTimeout = std::chrono::milliseconds(400);
        m_server = std::make_unique<BackendServer>(config, Content::load(":/seed"), openStorage(config.database));
        m_server->listen();
    }

    // Answered with the status and the service's envelope, then closed: never a silent close, never a hang.
    void badRequestsAreAnsweredThenClosed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray post = "POST /api/v1/assessment_values HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey " + apiKey + "\r\n";
        QTest::newRow("not a request line") << QByteArray("<html>\r\n\r\n") << 400;
        QTest::newRow("no version") << QByteArray("GET /api/v1/assessments\r\n\r\n") << 400;
        QTest::newRow("unknown method") << QByteArray("BREW /api/v1/assessments HTTP/1.1\r\n\r\n") << 501;
        QTest::newRow("version 2") << QByteArray("GET /api/v1/assessments HTTP/2.0\r\n\r\n") << 505;
        QTest::newRow("8-bit byte in the path") << QByteArray("GET /media/caf\xc3\xa9.mp4 HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("header without colon") << QByteArray("GET /api/v1/assessments HTTP/1.1\r\nHost x\r\n\r\n") << 400;
        QTest::newRow("control byte in a header") << QByteArray("GET /api/v1/assessments HTTP/1.1\r\nX: a\x01" "b\r\n\r\n") << 400;
        QTest::newRow("length not a number") << post + "Content-Length: 12x\r\n\r\n" << 400;
        QTest::newRow("chunk size -1") << post + "Transfer-Encoding: chunked\r\n\r\n-1\r\n" << 400;
        QTest::newRow("chunk size not hex") << post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << 400;
        QTest::newRow("head of 20 KiB") << "GET /api/v1/assessments HTTP/1.1\r\nX: " + QByteArray(20 * 1024, 'a') + "\r\n\r\n" << 431;
    }
    void badRequestsAreAnsweredThenClosed()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        RawClient client(m_server->port());
        client.send(request);
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 5000);
        QCOMPARE(client.status(), status);
        const QJsonObject envelope = QJsonDocument::fromJson(client.body()).object();
        QCOMPARE(envelope.value("success"), QJsonValue(false));
        QVERIFY(!envelope.value("error_message").toString().isEmpty());
    }

    // Refused from the Content-Length alone, key or not: the client never has to send the body.
    void aBodyOverTheLimitIsRefusedBeforeItIsSent_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("without a key") << QByteArray();
        QTest::newRow("with the key") << "Authorization: Apikey " + apiKey + "\r\n";
    }
    void aBodyOverTheLimitIsRefusedBeforeItIsSent()
    {
        QFETCH(QByteArray, authorization);
        RawClient client(m_server->port());
        client.send("POST /api/v1/assessment_values HTTP/1.1\r\nHost: x\r\n" + authorization
                    + "Content-Type: application/json\r\nContent-Length: 314572800\r\n\r\n[{\"user_id\":");
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 5000);
        QCOMPARE(client.status(), 413);
    }

    // The guard reads chunked bodies through to their end and lets the server have them.
    void aChunkedSubmissionIsServed()
    {
        RawClient client(m_server->port());
        const QByteArray body = R"([{"user_id":"chunky","assessment_values":{"1":"0"}}])";
        client.send("POST /api/v1/assessment_values HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey " + apiKey
                    + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(10, 16) + "\r\n"
                    + body.left(10) + "\r\n" + QByteArray::number(body.size() - 10, 16) + "\r\n" + body.mid(10) + "\r\n0\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(client.received.contains("\"success\":true"), 5000);
        QCOMPARE(client.status(), 200);
    }

    // A submission's answer waits for its transaction's commit; a request sent right behind it, in the same
    // packet, is answered after it and sees what it stored.
    void aRequestBehindASubmissionIsAnsweredAfterIt()
    {
        RawClient client(m_server->port());
        const QByteArray body = "[{\"user_id\":\"behind\",\"assessment_values\":{\"2\":{\"left_value\":\"0.3\",\"right_value\":\"0.9\"}}}]";
        client.send("POST /api/v1/assessment_values HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey " + apiKey
                    + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body
                    + "GET /api/v1/movement_health/score?user_id=behind HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey " + apiKey + "\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(client.received.contains("movement_health_score"), 5000);
        const qsizetype stored = client.received.indexOf("\"user_id\":\"behind\"");
        const qsizetype score = client.received.indexOf("{\"result\":{\"movement_health_score\":30}");
        QVERIFY2(stored > 0 && score > stored, client.received.constData());
        QCOMPARE(client.received.count("HTTP/1.1 200 "), 2);
    }

    void idleConnectionsAreClosed_data()
    {
        QTest::addColumn<bool>("askFirst");
        QTest::newRow("nothing ever sent") << false;
        QTest::newRow("idle after an answer") << true;
    }
    void idleConnectionsAreClosed()
    {
        QFETCH(bool, askFirst);
        RawClient client(m_server->port());
        if (askFirst) {
            client.send("GET /api/v1/exercises/equipment HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey " + apiKey + "\r\n\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(client.received.contains("\"success\":true"), 5000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 5000);
        QCOMPARE(client.status(), askFirst ? 200 : 0);
    }

    // A head that trickles in keeps the connection no longer than a silent one: the time runs from its first byte.
    void aRequestThatTricklesInGets408()
    {
        RawClient client(m_server->port());
        client.send("GET /api/v1/assessments HTTP/1.1\r\nHost: x\r\nX-Slow: ");
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, &client.socket, [&] {
            if (client.socket.state() == QAbstractSocket::ConnectedState)
                client.send("a");
        });
        trickle.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 5000);
        QCOMPARE(client.status(), 408);
    }

    // Without a Range, the whole file with 200, however large.
    void aLargeFileIsServedWholeWithoutRange()
    {
        RawClient client(m_server->port());
        client.send("GET /media/big.mp4 HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(client.received.size() > bigFileSize, 20000);
        QCOMPARE(client.status(), 200);
        QVERIFY(client.received.contains("\r\nContent-Length: " + QByteArray::number(bigFileSize) + "\r\n"));
        QCOMPARE(client.body().size(), bigFileSize);
        QVERIFY(client.body() == pattern(0, bigFileSize));
    }

    // The answer is written as the client takes it: what waits in the service's socket stays within a small window
    // however large the range asked, and the client still gets every byte.
    void aLargeAnswerWaitsInTheSocketOnlyInSmallParts()
    {
        auto *tcpServer = m_server->findChild<QTcpServer *>();
        QVERIFY(tcpServer);
        qint64 mostQueued = 0;
        RawClient client(m_server->port(), false);
        QMetaObject::Connection sampling = connect(tcpServer, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = serverEndOf(client);
            connect(socket, &QTcpSocket::bytesWritten, this, [&, socket] { mostQueued = std::max(mostQueued, socket->bytesToWrite()); });
        });
        client.send("GET /media/big.mp4 HTTP/1.1\r\nHost: x\r\nRange: bytes=0-" + QByteArray::number(bigFileSize - 1) + "\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(mostQueued > 0, 5000);
        client.startReading();
        QTRY_VERIFY_WITH_TIMEOUT(client.received.size() > bigFileSize, 20000);
        disconnect(sampling);
        QCOMPARE(client.status(), 206);
        QVERIFY2(mostQueued <= FileRangeStream::kWindow + FileRangeStream::kChunk, qPrintable(QString::number(mostQueued)));
        QCOMPARE(client.body().size(), bigFileSize);
        QVERIFY(client.body() == pattern(0, bigFileSize));
    }

    // A client that stops reading half-way through an answer does not hold the connection for ever.
    void aClientThatStopsReadingIsDisconnected()
    {
        RawClient client(m_server->port(), false);
        client.send("GET /media/big.mp4 HTTP/1.1\r\nHost: x\r\n\r\n");
        QPointer<QTcpSocket> serverEnd;
        QTRY_VERIFY_WITH_TIMEOUT((serverEnd = serverEndOf(client)) && serverEnd->bytesToWrite() > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!serverEnd, 5000);
        client.startReading();
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 5000);
        QCOMPARE(client.status(), 200);
        QVERIFY(client.body().size() < bigFileSize);
    }

    // A request sent while a streamed answer is still going out is not served in the middle of it: the answer
    // arrives whole and alone, then the connection closes.
    void aRequestDuringAStreamedAnswerDoesNotCutIntoIt()
    {
        RawClient client(m_server->port(), false);
        client.send("GET /media/big.mp4 HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(serverEndOf(client) && serverEndOf(client)->bytesToWrite() > 0, 5000);
        client.send("GET /api/v1/exercises/equipment HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey " + apiKey + "\r\n\r\n");
        client.startReading();
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 20000);
        QCOMPARE(client.status(), 200);
        QCOMPARE(client.body().size(), bigFileSize);
        QVERIFY(client.body() == pattern(0, bigFileSize));
    }
};

QTEST_GUILESS_MAIN(TestBackendConnections)
#include "tst_backend_connections.moc"
