#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace prometheus {
class Registry;
class Counter;
class Gauge;
template<typename T>
class Family;
class Histogram;
} // namespace prometheus

namespace kinu::backend {

// The figures an operator scrapes from GET /metrics, shared by every serving thread of the process (prometheus-cpp's
// metrics are safe to update from several threads), written out in Prometheus's text format.
class BackendMetrics {
public:
    BackendMetrics();
    ~BackendMetrics();
    BackendMetrics(const BackendMetrics &) = delete;
    BackendMetrics &operator=(const BackendMetrics &) = delete;

    // `endpoint` is the route, never the path as sent: ids and user ids in paths would make a series per value.
    void requestAnswered(const QByteArray &method, const QString &endpoint, int status, double seconds);
    void databaseFailed();
    void connectionOpened();
    void connectionClosed();
    void submissionsStored(qsizetype count);

    // Everything, in the text exposition format (version 0.0.4).
    QByteArray exposition() const;

private:
    quint64 m_id; // tells instances apart in the serving threads' memory of their series
    std::shared_ptr<prometheus::Registry> m_registry;
    prometheus::Family<prometheus::Counter> &m_requests;
    prometheus::Family<prometheus::Histogram> &m_durations;
    prometheus::Counter &m_databaseErrors;
    prometheus::Gauge &m_openConnections;
    prometheus::Counter &m_submissionsStored;
};

} // namespace kinu::backend
