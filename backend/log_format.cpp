#include "log_format.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstring>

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

void writeJson(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = jsonLogLine(type, context.category, message, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1());
    // One write per line: lines of several threads never interleave.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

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
        return;
    }
    if (!qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN"))
        qSetMessagePattern(QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
}

} // namespace kinu::backend
