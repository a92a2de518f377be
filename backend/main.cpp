#include "admin_command.h"
#include "backend_service.h"
#include "config.h"
#include "content.h"
#include "kinu_exception.h"
#include "log_format.h"
#include "stop_signals.h"
#include "storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>

using namespace kinu;
using namespace kinu::backend;

int main(int argc, char **argv)
{
    // Qt's own event dispatcher rather than GLib's: it waits on the sockets with less work per wake-up, which a
    // service woken for every request feels (about a third more requests a second on one connection).
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kinu_backend"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (QCoreApplication::arguments().value(1) == QLatin1String("admin"))
        return runAdminCommand(QCoreApplication::arguments(), out, err);

    const ParsedConfig parsed = parseConfig(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!parsed.config) {
        (parsed.exitCode == 0 ? out : err) << parsed.message;
        return parsed.exitCode;
    }
    const BackendConfig &config = *parsed.config;
    installLogFormat(config.jsonLogs);
    try {
        Content content = Content::load(config.seedDir);
        if (config.printMediaManifest) {
            for (const MediaItem &item : content.mediaManifest())
                out << item.kind << '\t' << item.path << '\t' << QString(item.text).replace(QLatin1Char('\t'), QLatin1Char(' ')) << '\n';
            return 0;
        }
        // A SQLite file's folder is made when missing; a database URL names a server.
        if (config.database != QLatin1String(":memory:") && !config.database.contains(QLatin1String("://")))
            QDir().mkpath(QFileInfo(config.database).absolutePath());
        if (!QFileInfo(config.mediaDir).isDir())
            err << "kinu_backend: media directory " << config.mediaDir << " does not exist (run scripts/gen-media); /media/ answers 404\n" << Qt::flush;
        BackendService service(config, std::move(content));
        service.listen();
        // TERM and INT stop the process without cutting a request: it takes no new connection, answers and commits
        // what it has, closes the database and exits 0. A second signal while draining ends it at once.
        StopSignals stopSignals;
        bool draining = false;
        QObject::connect(&stopSignals, &StopSignals::received, &app, [&](int signal) {
            if (draining) {
                qCWarning(lcService) << "stopping at once on signal" << signal;
                std::_Exit(1);
            }
            draining = true;
            qCInfo(lcService) << "signal" << signal << "received: draining";
            service.drain(config.drainTimeout, [] { QCoreApplication::quit(); });
        });
        out << "listening on " << service.url().toString() << Qt::endl;
        if (!service.metricsUrl().isEmpty())
            qCInfo(lcService).noquote() << "metrics on" << service.metricsUrl().toString();
        const int status = app.exec();
        qCInfo(lcService) << "stopped";
        return status;
    } catch (const KinuException &e) {
        err << "kinu_backend: " << e.message() << '\n';
        return 1;
    }
}
