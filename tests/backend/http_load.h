#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace kinu::backend::test {

// One request of a load, and what came of it: `status` 0 when the connection ended before a whole answer.
struct LoadRequest {
    QByteArray method = "GET";
    QByteArray path;
    QByteArray body;
};
struct LoadAnswer {
    int status = 0;
    QByteArray body;
};

// Keep-alive HTTP/1.1 connections that each send one request after another for as long as the load runs, as a
// load generator (wrk) does: for the tests that do something to the backend while it is busy. Connection I goes to
// port ports[I % ports.size()] on 127.0.0.1; a connection that ends is opened again.
class HttpLoad : public QObject {
public:
    using Next = std::function<LoadRequest(int connection)>;
    using Done = std::function<void(int connection, const LoadRequest &, const LoadAnswer &)>;

    HttpLoad(QList<quint16> ports, int connections, QByteArray apiKey, Next next, Done done)
        : m_ports(std::move(ports)), m_apiKey(std::move(apiKey)), m_next(std::move(next)), m_done(std::move(done))
    {
        for (int i = 0; i < connections; ++i)
            m_connections.push_back(std::make_unique<Connection>(this, i));
    }

    void start()
    {
        m_running = true;
        for (const auto &c : m_connections)
            c->sendNext();
    }
    // No request is sent after the ones in flight.
    void stop() { m_running = false; }
    int inFlight() const
    {
        int n = 0;
        for (const auto &c : m_connections)
            n += c->busy ? 1 : 0;
        return n;
    }

private:
    struct Connection {
        HttpLoad *load;
        int index;
        QTcpSocket socket;
        LoadRequest request;
        QByteArray received;
        bool busy = false;
        bool closeAfter = false;

        Connection(HttpLoad *owner, int i) : load(owner), index(i)
        {
            QObject::connect(&socket, &QTcpSocket::readyRead, load, [this] { readSome(); });
            QObject::connect(&socket, &QTcpSocket::disconnected, load, [this] { ended(); });
            QObject::connect(&socket, &QTcpSocket::errorOccurred, load, [this](QAbstractSocket::SocketError error) {
                if (error != QAbstractSocket::RemoteHostClosedError)
                    ended();
            });
        }

        void sendNext()
        {
            if (!load->m_running || busy)
                return;
            busy = true;
            received.clear();
            closeAfter = false;
            request = load->m_next(index);
            if (socket.state() != QAbstractSocket::ConnectedState) {
                socket.abort();
                socket.connectToHost(QHostAddress::LocalHost, load->m_ports.at(index % load->m_ports.size()));
            }
            QByteArray head = request.method + ' ' + request.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Apikey " + load->m_apiKey
                + "\r\n";
            if (!request.body.isNull())
                head += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(request.body.size()) + "\r\n";
            socket.write(head + "\r\n" + request.body);
        }

        void readSome()
        {
            received += socket.readAll();
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (!busy || headEnd < 0)
                return;
            const QByteArray head = received.left(headEnd).toLower();
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n')) {
                if (line.startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
                if (line.startsWith("connection:") && line.contains("close"))
                    closeAfter = true;
            }
            if (received.size() < headEnd + 4 + length)
                return;
            LoadAnswer answer{received.mid(9, 3).toInt(), received.mid(headEnd + 4, length)};
            received.remove(0, headEnd + 4 + length);
            finish(answer);
        }

        void ended()
        {
            if (busy)
                finish(LoadAnswer{});
        }

        void finish(const LoadAnswer &answer)
        {
            busy = false;
            if (closeAfter || answer.status == 0)
                socket.abort();
            load->m_done(index, request, answer);
            // After a failed connection a moment passes, so that a server that is away is not asked in a busy loop.
            QTimer::singleShot(answer.status == 0 ? 20 : 0, load, [this] { sendNext(); });
        }
    };

    QList<quint16> m_ports;
    QByteArray m_apiKey;
    Next m_next;
    Done m_done;
    bool m_running = false;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

} // namespace kinu::backend::test
