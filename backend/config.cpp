#include "config.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>

namespace kinu::backend {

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
    parser.addOptions({help, port, db, key, keyFile, media, publicUrl, seed, maxBody, idleTimeout, threads, manifest});
    const QString epilog = QStringLiteral(
        "\nAPI keys are also read from the environment variable KINU_API_KEYS (separated by commas or blanks).\n"
        "At least one key is required unless --print-media-manifest is given.\n");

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
    config.threads = parser.value(threads).toInt(&ok);
    if (!ok || config.threads < 0 || config.threads > 256)
        return {std::nullopt, QStringLiteral("--threads must be a whole number from 0 to 256\n"), 2};
    if (parser.isSet(publicUrl)) {
        config.publicUrl = QUrl(parser.value(publicUrl), QUrl::StrictMode);
        if (!config.publicUrl.isValid() || (config.publicUrl.scheme() != QLatin1String("http") && config.publicUrl.scheme() != QLatin1String("https")))
            return {std::nullopt, QStringLiteral("--public-url must be an http or https URL\n"), 2};
    }
    config.printMediaManifest = parser.isSet(manifest);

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
