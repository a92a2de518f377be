#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kinu::backend {

// How the process's log messages reach stderr: text (a time, the category, the message) or one JSON object per
// line: {"time","level","category","message"}, the access log's fields (access_log.h) in place of "message".
void installLogFormat(bool json);

// One message as a JSON line, newline included.
QByteArray jsonLogLine(QtMsgType type, const char *category, const QString &message, const QByteArray &time);

} // namespace kinu::backend
