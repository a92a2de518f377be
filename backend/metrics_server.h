#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QUrl>

namespace kinu::backend {

class BackendMetrics;

// GET /metrics on an address of its own (--metrics-listen, loopback by default), never on the public port: what
// the figures tell about traffic is for the operator's scraper, not for the clients.
class MetricsServer : public QObject {
    Q_OBJECT
public:
    explicit MetricsServer(const BackendMetrics &metrics, QObject *parent = nullptr);

    // Throws a KinuException when the address cannot be bound.
    void listen(const QHostAddress &address, quint16 port);
    QUrl url() const; // of /metrics

private:
    const BackendMetrics &m_metrics;
    QHttpServer m_server{this};
    QHostAddress m_address;
    quint16 m_port = 0;
};

} // namespace kinu::backend
