#include "log_format.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace kinu::backend {

namespace {

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "info";
}

// "yyyy-MM-ddTHH:mm:ss.zzzZ", UTC. The access log writes a line per request: the date is worked out once a second
// per thread, not through QDateTime's formatting on every line.
QByteArray utcNow()
{
    thread_local qint64 cachedSecond = -1;
    thread_local char prefix[32];
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms / 1000;
    if (second != cachedSecond) {
        const std::time_t t = std::time_t(second);
        std::tm parts{};
        gmtime_r(&t, &parts);
        std::strftime(prefix, sizeof prefix, "%Y-%m-%dT%H:%M:%S", &parts);
        cachedSecond = second;
    }
    char out[48];
    const int n = std::snprintf(out, sizeof out, "%s.%03dZ", prefix, int(ms % 1000));
    return QByteArray(out, n);
}

// One write(2) per line: lines of several threads never interleave, and nothing waits in a buffer when the
// process is killed.
void writeLine(const QByteArray &line)
{
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // stderr is gone: there is nowhere left to say so
        done += n;
    }
}

QByteArray textLogLine(QtMsgType type, const char *category, const QString &message)
{
    QByteArray line = utcNow();
    line += ' ';
    if (type != QtInfoMsg && type != QtDebugMsg) {
        line += levelName(type);
        line += ' ';
    }
    if (category && std::strcmp(category, "default") != 0) {
        line += category;
        line += ": ";
    }
    line += message.toUtf8();
    line += '\n';
    return line;
}

void writeJson(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    writeLine(jsonLogLine(type, context.category, message, utcNow()));
    if (type == QtFatalMsg)
        std::abort();
}

void writeText(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    writeLine(textLogLine(type, context.category, message));
    if (type == QtFatalMsg)
        std::abort();
}

enum class Installed { None, Text, Json };
std::atomic<Installed> installed{Installed::None};

} // namespace

QByteArray formattedLogLine(QtMsgType type, const char *category, const QString &message)
{
    switch (installed.load(std::memory_order_relaxed)) {
    case Installed::Text: return textLogLine(type, category, message);
    case Installed::Json: return jsonLogLine(type, category, message, utcNow());
    case Installed::None: break;
    }
    return {};
}

void writeLogLines(const QByteArray &lines) { writeLine(lines); }

QByteArray jsonLogLine(QtMsgType type, const char *category, const QString &message, const QByteArray &time)
{
    QJsonObject head{{QStringLiteral("time"), QString::fromLatin1(time)},
                     {QStringLiteral("level"), QString::fromLatin1(levelName(type))},
                     {QStringLiteral("category"), QString::fromLatin1(category ? category : "default")}};
    // The access log hands over its fields as a JSON object already: they become the line's own.
    if (category && std::strcmp(category, "kinu.backend.access") == 0 && message.startsWith(QLatin1Char('{'))) {
        const QJsonObject fields = QJsonDocument::fromJson(message.toUtf8()).object();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            head.insert(it.key(), it.value());
    } else {
        head.insert(QStringLiteral("message"), message);
    }
    return QJsonDocument(head).toJson(QJsonDocument::Compact) + '\n';
}

void installLogFormat(bool json)
{
    if (json) {
        qInstallMessageHandler(writeJson);
        installed = Installed::Json;
    } else if (!qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN")) { // an operator's own pattern goes through Qt's handler
        qInstallMessageHandler(writeText);
        installed = Installed::Text;
    }
}

} // namespace kinu::backend
