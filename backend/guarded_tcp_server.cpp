#include "guarded_tcp_server.h"

#include "logging.h"

#include <QTcpSocket>

#include <unistd.h>

namespace kinu::backend {

GuardedTcpServer::GuardedTcpServer(const ConnectionLimits &limits, QObject *parent) : QTcpServer(parent), m_limits(limits) {}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        qCWarning(lcBackend) << "cannot take an accepted connection:" << socket->errorString();
        delete socket;
        ::close(int(descriptor));
        return;
    }
    // Connected before the server connects its own reader, so the guard's slot runs first.
    new ConnectionGuard(socket, m_limits);
    addPendingConnection(socket);
}

} // namespace kinu::backend
