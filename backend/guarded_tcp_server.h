#pragma once

#include "connection_guard.h"

#include <QTcpServer>

namespace kinu::backend {

// The listening socket handed to the HTTP server: every connection it accepts gets a ConnectionGuard before the
// server sees it, so the guard reads each request's bytes ahead of the server.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedTcpServer(const ConnectionLimits &limits, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
};

} // namespace kinu::backend
