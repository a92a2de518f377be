#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kinu::backend {

// How the process's log messages reach stderr: text (a time, the category, the message) or one JSON object per
// line: {"time","level","category","message"}, the access log's fields (access_log.h) in place of "message".
void installLogFormat(bool json);

// The line the handler of installLogFormat() writes for a message, newline included; null when that handler is not
// the one installed (Qt's own, or a test's): then the message must go through Qt's logging.
QByteArray formattedLogLine(QtMsgType type, const char *category, const QString &message);
// Writes whole lines, as formattedLogLine() gives them, to stderr in one write(2). Up to PIPE_BUF bytes (4096) go
// at once even into a pipe, so lines of several threads never mix.
void writeLogLines(const QByteArray &lines);

// One message as a JSON line, newline included.
QByteArray jsonLogLine(QtMsgType type, const char *category, const QString &message, const QByteArray &time);

} // namespace kinu::backend
