#pragma once

#include "config.h"
#include "content.h"

#include <QUrl>
#include <memory>
#include <vector>

namespace kinu::backend {

class BackendServer;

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

    // Opens the storage and starts listening on every thread; throws a KinuException (and leaves nothing running)
    // when any of them cannot.
    void listen();
    QUrl url() const { return m_url; }
    int threads() const { return int(m_workers.size()); }

private:
    struct Worker;
    void stop() noexcept;

    BackendConfig m_config;
    Content m_content;
    int m_threadCount = 1;
    std::vector<std::unique_ptr<Worker>> m_workers;
    QUrl m_url;
};

} // namespace kinu::backend
