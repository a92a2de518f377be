#include "config.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>

namespace kinu::backend {

namespace {

// HS256 keys shorter than its hash can be guessed more cheaply than the hash can be broken.
constexpr qsizetype minSecretBytes = 32;

// A secret file's bytes without the line end an editor leaves; empty with `failure` set when unusable. The secret
// itself never goes into a message.
QByteArray readSecretFile(const QString &path, const QString &option, QString &failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("%1 %2: %3\n").arg(option, path, file.errorString());
        return {};
    }
    QByteArray secret = file.readAll();
    while (!secret.isEmpty() && (secret.endsWith('\n') || secret.endsWith('\r')))
        secret.chop(1);
    if (secret.size() < minSecretBytes) {
        failure = QStringLiteral("%1 %2: a secret must hold at least %3 bytes\n").arg(option, path).arg(minSecretBytes);
        return {};
    }
    return secret;
}

// "HOST:PORT", "[V6]:PORT" or "off".
bool parseListenAddress(const QString &text, QHostAddress &address, quint16 &port)
{
    if (text == QLatin1String("off")) {
        address = QHostAddress();
        port = 0;
        return true;
    }
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number > 65535 || !address.setAddress(host))
        return false;
    port = quint16(number);
    return true;
}

} // namespace

ParsedConfig parseConfig(const QStringList &arguments, const QProcessEnvironment &environment)
{
    BackendConfig config;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reference backend of the kinu movement-health module: the REST service under /api/v1/ and the media files under /media/.\n"
        "Listens on 127.0.0.1 and prints \"listening on URL\" on stdout when ready."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port to listen on; 0 picks a free one (default 8080)."), QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite database file, created when missing; \":memory:\" keeps everything in memory (default build/kinu_backend.sqlite). "
                                                                  "Or a PostgreSQL database: postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?host=SOCKET_DIR]."), QStringLiteral("PATH"), config.database);
    const QCommandLineOption key(QStringLiteral("api-key"), QStringLiteral("An accepted API key (\"authorization: Apikey KEY\"); repeatable."), QStringLiteral("KEY"));
    const QCommandLineOption keyFile(QStringLiteral("api-key-file"), QStringLiteral("A file of accepted API keys, one per line ('#' starts a comment)."), QStringLiteral("FILE"));
    const QCommandLineOption media(QStringLiteral("media"), QStringLiteral("Directory served under /media/ (default build/media, made by scripts/gen-media)."), QStringLiteral("DIR"), config.mediaDir);
    const QCommandLineOption publicUrl(QStringLiteral("public-url"), QStringLiteral("How clients reach this service; media URLs in answers start with it (default http://127.0.0.1:PORT)."), QStringLiteral("URL"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Directory of seed JSON files to use instead of the compiled-in ones."), QStringLiteral("DIR"));
    const QCommandLineOption maxBody(QStringLiteral("max-body"), QStringLiteral("Largest accepted request body in bytes (default 65536)."), QStringLiteral("BYTES"), QStringLiteral("65536"));
    const QCommandLineOption idleTimeout(QStringLiteral("idle-timeout"), QStringLiteral("Seconds after which a connection is closed when it is idle, when a request has not arrived whole, or when its client stops reading the answer (default 30)."), QStringLiteral("SECONDS"), QStringLiteral("30"));
    const QCommandLineOption threads(QStringLiteral("threads"), QStringLiteral("Threads serving requests, each with its own database connection; 0 is one per core (default 0; an in-memory database is served by one)."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption manifest(QStringLiteral("print-media-manifest"), QStringLiteral("Print the media files the content refers to (kind, path, text; tab-separated) and exit. Used by scripts/gen-media."));
    const QCommandLineOption userTokenSecret(QStringLiteral("user-token-secret"), QStringLiteral("A file holding the HMAC secret (at least 32 bytes) of the per-user tokens: every request for a user's data then needs the header X-Kinu-User-Token, a JWT signed with HS256 whose sub is the request's user_id. Give it twice while rotating secrets: tokens of either are accepted."), QStringLiteral("FILE"));
    const QCommandLineOption metricsListen(QStringLiteral("metrics-listen"), QStringLiteral("Where GET /metrics (Prometheus text format) is served, apart from the public port: HOST:PORT, port 0 picking a free one, or off (default 127.0.0.1:0)."), QStringLiteral("ADDR"), QStringLiteral("127.0.0.1:0"));
    const QCommandLineOption logFormat(QStringLiteral("log-format"), QStringLiteral("text, or json for one JSON object per line (default text)."), QStringLiteral("FORMAT"), QStringLiteral("text"));
    const QCommandLineOption logUserKey(QStringLiteral("log-user-key"), QStringLiteral("A file holding the key of the access log's hash of user ids, so that processes and restarts log the same hash for a user (default: a random key per process)."), QStringLiteral("FILE"));
    const QCommandLineOption drainTimeout(QStringLiteral("drain-timeout"), QStringLiteral("On TERM or INT: seconds to wait for open connections to finish and close before the process ends anyway (default 10)."), QStringLiteral("SECONDS"), QStringLiteral("10"));
    parser.addOptions({help, port, db, key, keyFile, media, publicUrl, seed, maxBody, idleTimeout, drainTimeout, threads, manifest, userTokenSecret, metricsListen, logFormat, logUserKey});
    const QString epilog = QStringLiteral(
        "\nAPI keys are also read from the environment variable KINU_API_KEYS (separated by commas or blanks).\n"
        "At least one key is required unless --print-media-manifest is given.\n"
        "\nkinu_backend admin export-user USER_ID [--db DB] prints everything stored for a user as JSON;\n"
        "kinu_backend admin erase-user USER_ID [--db DB] deletes it in one transaction and prints what it removed.\n");

    if (!parser.parse(arguments))
        return {std::nullopt, parser.errorText() + QStringLiteral("\nTry --help.\n"), 2};
    if (parser.isSet(help))
        return {std::nullopt, parser.helpText() + epilog, 0};

    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535)
        return {std::nullopt, QStringLiteral("--port must be a number from 0 to 65535\n"), 2};
    config.port = quint16(portNumber);
    config.database = parser.value(db);
    config.mediaDir = parser.value(media);
    if (parser.isSet(seed))
        config.seedDir = parser.value(seed);
    config.maxBodyBytes = parser.value(maxBody).toLongLong(&ok);
    if (!ok || config.maxBodyBytes < 1024)
        return {std::nullopt, QStringLiteral("--max-body must be a number of bytes, at least 1024\n"), 2};
    const double seconds = parser.value(idleTimeout).toDouble(&ok);
    if (!ok || seconds < 0.1 || seconds > 86400)
        return {std::nullopt, QStringLiteral("--idle-timeout must be a number of seconds from 0.1 to 86400\n"), 2};
    config.idleTimeout = std::chrono::milliseconds(qRound64(seconds * 1000));
    const double drainSeconds = parser.value(drainTimeout).toDouble(&ok);
    if (!ok || drainSeconds < 0 || drainSeconds > 3600)
        return {std::nullopt, QStringLiteral("--drain-timeout must be a number of seconds from 0 to 3600\n"), 2};
    config.drainTimeout = std::chrono::milliseconds(qRound64(drainSeconds * 1000));
    config.threads = parser.value(threads).toInt(&ok);
    if (!ok || config.threads < 0 || config.threads > 256)
        return {std::nullopt, QStringLiteral("--threads must be a whole number from 0 to 256\n"), 2};
    if (parser.isSet(publicUrl)) {
        config.publicUrl = QUrl(parser.value(publicUrl), QUrl::StrictMode);
        if (!config.publicUrl.isValid() || (config.publicUrl.scheme() != QLatin1String("http") && config.publicUrl.scheme() != QLatin1String("https")))
            return {std::nullopt, QStringLiteral("--public-url must be an http or https URL\n"), 2};
    }
    config.printMediaManifest = parser.isSet(manifest);
    for (const QString &path : parser.values(userTokenSecret)) {
        QString failure;
        const QByteArray secret = readSecretFile(path, QStringLiteral("--user-token-secret"), failure);
        if (!failure.isEmpty())
            return {std::nullopt, failure, 2};
        config.userTokenSecrets << secret;
    }
    if (!parseListenAddress(parser.value(metricsListen), config.metricsAddress, config.metricsPort))
        return {std::nullopt, QStringLiteral("--metrics-listen must be HOST:PORT or off\n"), 2};
    if (parser.value(logFormat) != QLatin1String("text") && parser.value(logFormat) != QLatin1String("json"))
        return {std::nullopt, QStringLiteral("--log-format must be text or json\n"), 2};
    config.jsonLogs = parser.value(logFormat) == QLatin1String("json");
    if (parser.isSet(logUserKey)) {
        QString failure;
        config.logUserKey = readSecretFile(parser.value(logUserKey), QStringLiteral("--log-user-key"), failure);
        if (!failure.isEmpty())
            return {std::nullopt, failure, 2};
    }

    for (const QString &k : parser.values(key))
        if (!k.trimmed().isEmpty())
            config.apiKeys << k.trimmed();
    for (const QString &path : parser.values(keyFile)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {std::nullopt, QStringLiteral("--api-key-file %1: %2\n").arg(path, file.errorString()), 2};
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString k = line.section(QLatin1Char('#'), 0, 0).trimmed();
            if (!k.isEmpty())
                config.apiKeys << k;
        }
    }
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (const QString &k : environment.value(QStringLiteral("KINU_API_KEYS")).split(separators, Qt::SkipEmptyParts))
        config.apiKeys << k;
    config.apiKeys.removeDuplicates();
    if (config.apiKeys.isEmpty() && !config.printMediaManifest)
        return {std::nullopt, QStringLiteral("no API key: give --api-key KEY, --api-key-file FILE or KINU_API_KEYS\n"), 2};
    return {config, QString(), 0};
}

} // namespace kinu::backend
