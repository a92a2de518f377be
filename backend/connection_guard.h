#pragma once

#include "request_framing.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class QTcpSocket;

namespace kinu::backend {

// What one connection may hold and how long it may keep the service waiting.
struct ConnectionLimits {
    RequestFraming::Limits framing;
    // A connection is closed when it has been idle this long, when a request has not arrived whole within this
    // time from its first byte, or when an answer has made no progress for this long.
    std::chrono::milliseconds timeout{30'000};
    // A client whose answers pile up beyond this, unread, is not reading them: its connection is closed.
    qint64 maxQueuedBytes = 1024 * 1024;
};

// Watches one connection of the HTTP server, ahead of the server's own reading: it sees each request's bytes
// first (its readyRead slot is connected before the server's), so it can refuse a request from its head alone
// (400, 413, 431, 501, 505) before the server buffers a body, and close connections that are idle, too slow or
// not reading their answers. A refused connection is taken away from the server, answered, and closed once
// the client has had the answer.
//
// Lives as a child of its socket.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits);

    // The guard of a socket of a GuardedTcpServer; null for any other socket.
    static ConnectionGuard *of(const QTcpSocket *socket);

    // An answer is being written in parts, after its handler returned (a streamed file). Requests that arrive
    // meanwhile cannot be answered in order: they are dropped and the connection closes once the answer is out.
    void beginPartialAnswer();
    void endPartialAnswer();

    // The service is stopping: from now on the connection closes once every request that arrived has had its
    // answer (the server's answers say "Connection: close" by then). An idle
    // connection stays open until its client closes it or a request arrives on it, so that a client about to
    // send one on it (nginx's kept-alive connections) is never cut off before its answer.
    void drain();
    bool idle() const { return !m_framing.inRequest() && !m_answerInProgress; }
    bool connected() const;

private:
    void readArrived();
    void written();
    void deadlinePassed();
    void refuse(int status, const QByteArray &reason);
    // Ends the connection at once, without an answer, out of the server's sight.
    void drop(const char *why);
    // Takes the connection from the server: from now on what the client sends is discarded.
    void stopServing();
    // Once everything is written, ends the service's side of the connection; the client may still read it all.
    void finishClosing();
    // While draining: ends the connection when every request that arrived is answered and written.
    void closeIfAnswered();

    QTcpSocket *m_socket;
    ConnectionLimits m_limits;
    RequestFraming m_framing;
    QTimer m_deadline;
    bool m_closing = false;
    bool m_writeSideShut = false;
    bool m_answerInProgress = false;
    bool m_closeAfterAnswer = false;
    bool m_draining = false;
    qint64 m_requestsBeforeDrain = 0;
};

} // namespace kinu::backend
