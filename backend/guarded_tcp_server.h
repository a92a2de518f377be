#pragma once

#include "connection_guard.h"

#include <QTcpServer>
#include <functional>

namespace kinu::backend {

// The listening socket handed to the HTTP server: every connection it accepts gets a ConnectionGuard before the
// server sees it, so the guard reads each request's bytes ahead of the server.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedTcpServer(const ConnectionLimits &limits, QObject *parent = nullptr);

    // Listens like listen(), on a socket that other listening sockets of this process may share (SO_REUSEPORT):
    // each serving thread has one on the same port and the kernel spreads new connections over them. Port 0 picks
    // a free one. Gives an empty text when listening, otherwise why not.
    QString listenSharingPort(const QHostAddress &address, quint16 port);

    // Told of every connection taken and of its end (its socket's destruction), for the open-connections gauge.
    void observeConnections(std::function<void()> opened, std::function<void()> closed)
    {
        m_opened = std::move(opened);
        m_closed = std::move(closed);
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
    std::function<void()> m_opened;
    std::function<void()> m_closed;
};

} // namespace kinu::backend
