#pragma once

#include "media.h"

#include <QFile>
#include <QHttpServerResponder>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace kinu::backend {

class ConnectionGuard;

// Writes one byte range of a file as the body of an answer, a chunk at a time as the connection takes it: no more
// than about kWindow bytes wait in the socket at any moment, so the memory an answer costs does not depend on the
// size of the range nor on the speed of the client, and the event loop never stalls on one large read.
//
// Lives as a child of the connection's socket: it goes when the answer is complete or when the connection does.
class FileRangeStream : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kChunk = 64 * 1024;
    static constexpr qint64 kWindow = 256 * 1024;

    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // Writes the status line and the headers (with Content-Length) at once, then the range's bytes as the socket
    // drains. `file` is open for reading; `range` lies within it and is not empty.
    static void start(std::unique_ptr<QFile> file, ByteRange range, QHttpServerResponder &&responder, const Headers &headers,
                      QHttpServerResponder::StatusCode status);

private:
    FileRangeStream(std::unique_ptr<QFile> file, ByteRange range, QHttpServerResponder &&responder);
    void pump();
    void finish();

    std::unique_ptr<QFile> m_file;
    QHttpServerResponder m_responder;
    QPointer<ConnectionGuard> m_guard;
    qint64 m_remaining;
};

} // namespace kinu::backend
