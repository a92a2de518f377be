/*
 * Bridges a MethodChannel to standard input and output. Bytes read from input gather in m_buffer,
 * are cut at newlines, parsed as JSON and passed to callModule(), whose reply is printed as a
 * line. Calls from the module and its close request go out through the same writeLine().
 */
#include "stdio_host.h"

#include "logging.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace kinu {

StdioHost::StdioHost(MethodChannel &channel, bool readInput, QObject *parent) : QObject(parent), m_channel(channel)
{
    m_channel.setHostHandler([this](const QString &method, const QVariant &arguments, ReplyCallback reply) {
        // The module's call counts as delivered once its line is written; nothing read from input
        // can turn this reply into an error.
        writeLine(QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("arguments"), QJsonValue::fromVariant(arguments)}});
        reply(MethodReply::success());
    });
    connect(&m_channel, &MethodChannel::closeRequested, this, [this] {
        writeLine(QJsonObject{{QStringLiteral("method"), QStringLiteral("close")}});
        emit closeRequested();
    });
    if (readInput) {
        m_notifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &StdioHost::readAvailable);
    }
}

void StdioHost::callModule(const QString &method, const QVariant &arguments)
{
    m_channel.callModule(method, arguments, [this](const MethodReply &reply) {
        if (reply.ok)
            writeLine(QJsonObject{{QStringLiteral("reply"), QStringLiteral("success")}});
        else
            writeLine(QJsonObject{{QStringLiteral("reply"), QStringLiteral("error")}, {QStringLiteral("message"), reply.errorMessage}});
    });
}

void StdioHost::readAvailable()
{
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
        // At end of input the descriptor stays readable, so an enabled notifier would fire again
        // and again.
        m_notifier->setEnabled(false);
        // A last line without a newline is still handled, before inputEnded is emitted.
        if (!m_buffer.trimmed().isEmpty())
            handleLine(std::exchange(m_buffer, {}));
        emit inputEnded();
        return;
    }
    m_buffer.append(chunk, n);
    qsizetype newline;
    // One read may bring several lines or part of one; an unfinished tail stays in m_buffer for
    // the next read.
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        if (!line.trimmed().isEmpty())
            handleLine(line);
    }
}

void StdioHost::handleLine(const QByteArray &line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    const QJsonObject call = document.object();
    // Arguments may be missing, in which case the module gets an invalid QVariant; a method that
    // is not a string is refused.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !call.value(QLatin1String("method")).isString()) {
        writeLine(QJsonObject{{QStringLiteral("reply"), QStringLiteral("error")},
                              {QStringLiteral("message"), QStringLiteral("expected {\"method\": NAME, \"arguments\": VALUE} on one line")}});
        return;
    }
    callModule(call.value(QLatin1String("method")).toString(), call.value(QLatin1String("arguments")).toVariant());
}

void StdioHost::writeLine(const QJsonObject &object)
{
    // Compact JSON has no line breaks of its own, so the newline marks the end of the object.
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Output to a pipe is block-buffered, so without the flush the reader could wait for a line
    // already written.
    std::fflush(stdout);
}

} // namespace kinu
