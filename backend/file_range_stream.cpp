/*
 * Sends a file range through the socket's own buffer: start() writes the head and pumps once, then
 * each bytesWritten signal pumps again until no bytes remain. The connection guard is told when
 * the partial answer begins and when its last chunk has been handed over.
 */
#include "file_range_stream.h"

#include "connection_guard.h"
#include "logging.h"

#include <QTcpSocket>

namespace kinu::backend {

void FileRangeStream::start(std::unique_ptr<QFile> file, ByteRange range, QHttpServerResponder &&responder, const Headers &headers,
                            QHttpServerResponder::StatusCode status)
{
    responder.writeStatusLine(status);
    for (const auto &[name, value] : headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(range.last - range.first + 1));
    auto *stream = new FileRangeStream(std::move(file), range, std::move(responder));
    stream->pump();
}

// The initialisers depend on the order of the fields: the parent is read from `responder` before
// it is moved from, and the guard is looked up through m_responder after the move.
FileRangeStream::FileRangeStream(std::unique_ptr<QFile> file, ByteRange range, QHttpServerResponder &&responder)
    : QObject(responder.socket()), m_file(std::move(file)), m_responder(std::move(responder)),
      m_guard(ConnectionGuard::of(m_responder.socket())), m_remaining(range.last - range.first + 1)
{
    m_file->seek(range.first);
    if (m_guard)
        m_guard->beginPartialAnswer();
    connect(m_responder.socket(), &QTcpSocket::bytesWritten, this, &FileRangeStream::pump);
}

void FileRangeStream::pump()
{
    QTcpSocket *socket = m_responder.socket();
    // The level is checked before each chunk, so the buffer can pass kWindow by up to one chunk. A
    // 100 KiB range goes out as 64 and 36 KiB.
    while (m_remaining > 0 && socket->bytesToWrite() < kWindow) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return; // the socket goes, and this stream with it
        const QByteArray chunk = m_file->read(std::min(kChunk, m_remaining));
        if (chunk.isEmpty()) {
            // The file shrank or cannot be read: the promised length cannot be kept, so the client must see the
            // answer end early rather than wait for the rest.
            qCWarning(lcBackend) << "media file" << m_file->fileName() << "could not be read to the end:" << m_file->errorString();
            socket->abort();
            return;
        }
        m_remaining -= chunk.size();
        m_responder.writeBody(chunk);
    }
    if (m_remaining == 0)
        finish();
}

void FileRangeStream::finish()
{
    // The last bytes may still wait in the socket, and their bytesWritten must not enter pump()
    // again. Deletion is deferred because this can run inside that very signal.
    disconnect(m_responder.socket(), nullptr, this, nullptr);
    if (m_guard)
        m_guard->endPartialAnswer();
    deleteLater();
}

} // namespace kinu::backend
