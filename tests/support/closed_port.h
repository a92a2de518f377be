#pragma once

// An address on 127.0.0.1 where connections are refused, and stay refused: a TCP socket is bound to the port but
// never listens, so no other test can take the port meanwhile (a port that was merely free a moment ago can be).

#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

namespace kinu::testing {

class ClosedPort {
public:
    ClosedPort() { m_socket.bind(QHostAddress::LocalHost, 0); }
    bool isBound() const { return m_socket.localPort() != 0; }
    quint16 port() const { return m_socket.localPort(); }
    QString urlFor(const QString &path = {}) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }

private:
    QTcpSocket m_socket;
};

// An address of this process's one closed port.
inline QString unreachableUrl(const QString &path)
{
    static const ClosedPort closed;
    return closed.urlFor(path);
}

} // namespace kinu::testing
