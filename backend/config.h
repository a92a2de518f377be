#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <optional>

namespace kinu::backend {

struct BackendConfig {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8080;                                        // 0 picks a free one
    QString database = QStringLiteral("build/kinu_backend.sqlite"); // SQLite file, ":memory:" or postgresql://...
    QStringList apiKeys;                                        // accepted "authorization: Apikey KEY" values
    QString mediaDir = QStringLiteral("build/media");
    QUrl publicUrl;                                             // empty: http://127.0.0.1:<port>
    QString seedDir = QStringLiteral(":/seed");
    qint64 maxBodyBytes = 64 * 1024;                            // refused with 413 from the request's head
    std::chrono::milliseconds idleTimeout{30'000};              // idle, incomplete or stalled connections close
    std::chrono::milliseconds drainTimeout{10'000};             // on TERM: the longest wait for connections to close
    int threads = 0;                                            // serving threads; 0: one per core (":memory:": one)
    bool printMediaManifest = false;
    // HMAC secrets of the per-user tokens (X-Kinu-User-Token); empty: the API key alone admits every request. More
    // than one while secrets are rotated: a token signed with any of them is accepted.
    QList<QByteArray> userTokenSecrets;
    // Where GET /metrics is served, apart from the public port; a null address: not served. Port 0 picks a free one.
    QHostAddress metricsAddress = QHostAddress::LocalHost;
    quint16 metricsPort = 0;
    bool jsonLogs = false;       // --log-format json: one JSON object per line on stderr
    QByteArray logUserKey;       // keys the access log's hash of user ids; empty: a random key per process
};

// The outcome of reading the command line: a configuration, or a text to print and an exit code
// (--help, --version, a wrong option).
struct ParsedConfig {
    std::optional<BackendConfig> config;
    QString message;
    int exitCode = 0;
};

// Options as described by --help. API keys come from --api-key (repeatable), --api-key-file (one per line,
// '#' starts a comment) and the environment variable KINU_API_KEYS (separated by commas or blanks).
ParsedConfig parseConfig(const QStringList &arguments, const QProcessEnvironment &environment);

} // namespace kinu::backend
