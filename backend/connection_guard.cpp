#include "connection_guard.h"

#include "logging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <sys/socket.h>

namespace kinu::backend {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

// An answer in the service's envelope that also tells the client the connection ends with it.
QByteArray closingAnswer(int status, const QByteArray &reason)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("success"), false},
                                                      {QStringLiteral("error_message"), QString::fromLatin1(reason)}})
                                .toJson(QJsonDocument::Compact);
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits)
    : QObject(socket), m_socket(socket), m_limits(limits), m_framing(limits.framing)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(m_limits.timeout);
    connect(&m_deadline, &QTimer::timeout, this, &ConnectionGuard::deadlinePassed);
    connect(m_socket, &QTcpSocket::readyRead, this, &ConnectionGuard::readArrived);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ConnectionGuard::written);
    m_deadline.start();
}

ConnectionGuard *ConnectionGuard::of(const QTcpSocket *socket)
{
    return socket ? socket->findChild<ConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ConnectionGuard::beginPartialAnswer()
{
    m_answerInProgress = true;
}

void ConnectionGuard::endPartialAnswer()
{
    m_answerInProgress = false;
    if (m_closeAfterAnswer && !m_closing) {
        stopServing();
        finishClosing();
    }
    closeIfAnswered();
}

bool ConnectionGuard::connected() const
{
    return m_socket->state() != QAbstractSocket::UnconnectedState;
}

void ConnectionGuard::drain()
{
    m_draining = true;
    // A request that arrived whole before is answered by now, unless its answer waits (a submission's commit) or
    // is still going out (a streamed file): then the connection closes after that answer.
    m_requestsBeforeDrain = m_framing.completed() - (m_answerInProgress ? 1 : 0);
    closeIfAnswered();
}

void ConnectionGuard::closeIfAnswered()
{
    if (!m_draining || m_closing || m_framing.completed() <= m_requestsBeforeDrain || !idle() || m_socket->bytesToWrite() > 0)
        return;
    stopServing();
    finishClosing();
}

void ConnectionGuard::readArrived()
{
    if (m_closing) {
        m_socket->readAll(); // nobody serves this connection any more
        return;
    }
    if (m_socket->bytesToWrite() > m_limits.maxQueuedBytes) {
        drop("its client does not read its answers");
        return;
    }
    // What the server has not read yet: it reads everything at each readyRead, after this slot.
    const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
    if (m_answerInProgress) {
        m_socket->read(fresh.size());
        m_closeAfterAnswer = true;
        return;
    }
    const bool wasInRequest = m_framing.inRequest();
    const qint64 completedBefore = m_framing.completed();
    if (const auto refusal = m_framing.feed(fresh)) {
        refuse(refusal->status, refusal->reason);
        return;
    }
    // A request's time runs from its first byte: bytes trickling in do not extend it.
    if (m_framing.completed() != completedBefore || (!wasInRequest && m_framing.inRequest()))
        m_deadline.start();
}

void ConnectionGuard::written()
{
    m_deadline.start(); // the answer makes progress
    if (m_closing)
        finishClosing();
    else
        closeIfAnswered();
}

void ConnectionGuard::deadlinePassed()
{
    if (m_closing || m_socket->bytesToWrite() > 0) {
        drop("its client stopped reading");
    } else if (m_framing.inRequest() && !m_answerInProgress) {
        refuse(408, "the request did not arrive whole in time");
        return;
    } else {
        m_socket->disconnectFromHost(); // idle
    }
    // Deleted here as well as by the server: a socket whose request the server's parser refused has lost the
    // server's connections, and would otherwise stay for ever.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->deleteLater();
    else
        m_deadline.start();
}

void ConnectionGuard::drop(const char *why)
{
    qCInfo(lcBackend) << "dropping a connection:" << why;
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    m_socket->abort();
}

void ConnectionGuard::refuse(int status, const QByteArray &reason)
{
    qCInfo(lcBackend) << "refusing a request with" << status << reason;
    stopServing();
    m_socket->write(closingAnswer(status, reason));
    m_socket->flush();
    finishClosing();
}

void ConnectionGuard::stopServing()
{
    m_closing = true;
    // Every reader but this guard lets go of the socket, so the server never sees another byte of it.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(m_socket, &QTcpSocket::readyRead, this, &ConnectionGuard::readArrived);
    // The server may have been half-way through a request: end its read transaction, or the bytes discarded
    // from now on would stay buffered.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->readAll();
    m_deadline.start();
}

void ConnectionGuard::finishClosing()
{
    if (m_writeSideShut || m_socket->bytesToWrite() > 0 || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Everything is written: end our side and read until the client closes its own, so that what it still sends
    // cannot make the system reset the connection before the client has read the answer.
    m_writeSideShut = true;
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
}

} // namespace kinu::backend
