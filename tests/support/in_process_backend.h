#pragma once

// The reference backend running inside the test's process: in-memory database, seed content, a temporary media
// folder, listening on a port of its own choosing (never a port probed as free: parallel tests take those).

#include "backend_server.h"
#include "content.h"
#include "sqlite_storage.h"

#include <QTemporaryDir>

#include <memory>

namespace kinu::testing {

class InProcessBackend {
public:
    // False when it cannot listen.
    bool start(const QString &apiKey)
    {
        if (!media.isValid())
            return false;
        backend::BackendConfig config;
        config.port = 0;
        config.database = QStringLiteral(":memory:");
        config.apiKeys = {apiKey};
        config.mediaDir = media.path();
        server = std::make_unique<backend::BackendServer>(config, backend::Content::load(QStringLiteral(":/seed")),
                                                          backend::openStorage(config.database));
        server->listen();
        return server->port() != 0;
    }

    QTemporaryDir media;
    std::unique_ptr<backend::BackendServer> server;
};

} // namespace kinu::testing
