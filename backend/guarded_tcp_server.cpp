/*
 * Opens a listening socket by hand so that its port can be shared, then leaves accepting to
 * QTcpServer. Each accepted descriptor comes back through incomingConnection(), which wraps it in
 * a socket, attaches the guard, reports it to the observers and only then queues it for the HTTP
 * server.
 */
#include "guarded_tcp_server.h"

#include "logging.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kinu::backend {

GuardedTcpServer::GuardedTcpServer(const ConnectionLimits &limits, QObject *parent) : QTcpServer(parent), m_limits(limits) {}

QString GuardedTcpServer::listenSharingPort(const QHostAddress &address, quint16 port)
{
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (v6) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        // Q_IPV6ADDR is already in network byte order and is copied as it is, whereas
        // toIPv4Address() gives host order and needs htonl().
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
        length = sizeof *in6;
    } else {
        auto *in4 = reinterpret_cast<sockaddr_in *>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *in4;
    }
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return QStringLiteral("socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // The text is built before close(), which may overwrite errno.
    const auto failed = [fd](const char *step) {
        const QString why = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return why;
    };
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return failed("SO_REUSEADDR");
    // Must be set before bind(), and on every socket sharing the port, or the second bind fails
    // with the address in use.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0)
        return failed("SO_REUSEPORT");
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&storage), length) != 0)
        return failed("bind");
    if (::listen(fd, SOMAXCONN) != 0)
        return failed("listen");
    // From here on the server owns the descriptor; until this succeeds, each way out has to close
    // it.
    if (!setSocketDescriptor(fd)) {
        ::close(fd);
        return errorString();
    }
    return {};
}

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
    // The callback is copied into the lambda because child sockets are deleted by the QObject
    // destructor, when m_closed is already gone. Both callbacks must be set, as only m_opened is
    // tested.
    if (m_opened) {
        m_opened();
        // No context object: sockets that go with this server, as its children, are counted out too.
        connect(socket, &QObject::destroyed, [closed = m_closed] { closed(); });
    }
    addPendingConnection(socket);
}

} // namespace kinu::backend
