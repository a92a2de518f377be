#pragma once

#include "config.h"
#include "content.h"

#include <QLoggingCategory>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// The process's own events (where it serves what); on at info level.
Q_DECLARE_LOGGING_CATEGORY(lcService)

namespace kinu::backend {

class BackendMetrics;
class BackendServer;
class MetricsServer;

// The service as the executable runs it: one BackendServer per serving thread, each with its own event loop,
// its own database connection and its own listening socket on the one port (the kernel spreads connections over
// them). Every connection goes through its server's ConnectionGuard as with a single server.
class BackendService {
public:
    // `config.threads` 0: one thread per core; an in-memory database is served by one thread, since every
    // connection to ":memory:" would be a database of its own.
    BackendService(BackendConfig config, Content content);
    ~BackendService();
    BackendService(const BackendService &) = delete;
    BackendService &operator=(const BackendService &) = delete;

    // Opens the storage and starts listening on every thread, and serves the metrics on the calling thread (when
    // config.metricsAddress is set); throws a KinuException (and leaves nothing running) when any of them cannot.
    void listen();
    // Stops the service as TERM asks: every server stops taking connections, answers what it has and lets its
    // connections close (BackendServer::drain()); once none is open, or `bound` has passed, the servers end and
    // their storage is closed (SQLite checkpoints its log), and `finished` runs on the calling thread.
    void drain(std::chrono::milliseconds bound, std::function<void()> finished);
    QUrl url() const { return m_url; }
    QUrl metricsUrl() const; // empty when the metrics are not served
    int threads() const { return int(m_workers.size()); }

private:
    struct Worker;
    void stop() noexcept;

    BackendConfig m_config;
    Content m_content;
    // Before the workers: their servers count into it until they end.
    std::unique_ptr<BackendMetrics> m_metrics;
    std::unique_ptr<MetricsServer> m_metricsServer;
    int m_threadCount = 1;
    std::vector<std::unique_ptr<Worker>> m_workers;
    QTimer m_drainCheck;
    QElapsedTimer m_draining;
    QUrl m_url;
};

} // namespace kinu::backend
