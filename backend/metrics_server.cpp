/*
 * Serves the metrics text over a small HTTP server of its own: the constructor sets up the routes,
 * and listen() then binds the address. The text is asked of m_metrics on each request, so that
 * object must outlive this one.
 */
#include "metrics_server.h"

#include "backend_metrics.h"
#include "kinu_exception.h"

#include <QTcpServer>

namespace kinu::backend {

MetricsServer::MetricsServer(const BackendMetrics &metrics, QObject *parent) : QObject(parent), m_metrics(metrics)
{
    m_server.route(QStringLiteral("/metrics"), QHttpServerRequest::Method::Get, [this] {
        return QHttpServerResponse(QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8"), m_metrics.exposition());
    });
    m_server.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        responder.write(QByteArrayLiteral("only /metrics is served here\n"), QByteArrayLiteral("text/plain"),
                        QHttpServerResponder::StatusCode::NotFound);
    });
}

void MetricsServer::listen(const QHostAddress &address, quint16 port)
{
    auto tcpServer = std::make_unique<QTcpServer>();
    if (!tcpServer->listen(address, port))
        throw KinuException(QStringLiteral("cannot serve the metrics on %1:%2: %3").arg(address.toString()).arg(port).arg(tcpServer->errorString()));
    // The port is read back from the socket, so that asking for port 0 leaves the real one for
    // url(). This has to happen before release() gives the server away.
    m_address = address;
    m_port = tcpServer->serverPort();
    m_server.bind(tcpServer.release());
}

// Meaningful only after listen(); until then the port is 0.
QUrl MetricsServer::url() const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(m_address.toString());
    u.setPort(m_port);
    u.setPath(QStringLiteral("/metrics"));
    return u;
}

} // namespace kinu::backend
