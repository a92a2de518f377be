/*
 * Two small HTTP servers on the loopback address, each on a port the system picks. The first
 * passes every request through one handler, which logs it and then chooses between a 404, a part
 * the test forced, a held answer, the whole file or the requested range. Files and special cases
 * have to be registered before the request they are meant for arrives. The second writes raw bytes
 * to its sockets, because its answer has to break the length it announces. Both answer from the
 * event loop, so a test must keep that running while it waits.
 */
#pragma once

// A media server on 127.0.0.1 for tests: serves files with HTTP Range support (206 answers), records what was
// asked, and can hold an answer back half-way so a test can look at a download in flight.

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/closed_port.h"

#include <memory>
#include <optional>

namespace kinu::testing {

class MediaServer {
public:
    struct Arrival {
        QString path;
        QByteArray range; // the Range header, empty when absent
    };

    MediaServer()
    {
        // No routes are registered, so every request lands in this handler and the files are
        // looked up when it arrives; serve() can therefore be called at any time after
        // construction.
        m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            answer(request, std::move(responder));
        });
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        // A result of 0 means listening failed, which isListening() reports.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_port != 0; }
    QString urlFor(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

    void serve(const QString &path, QByteArray body, QByteArray contentType = "video/mp4")
    {
        // A second call for the same path replaces the earlier body and type.
        m_files.insert(path, File{std::move(body), std::move(contentType)});
    }

    // Plain GETs of `path` are answered with 206 and these bytes of the file (inclusive), as a server that hands
    // out large files a part at a time does.
    void answerPlainGetWithPart(const QString &path, qint64 first, qint64 last) { m_partOfPlainGet.insert(path, {first, last}); }

    // The next whole-file answer for `path` stops after `bytes` bytes until releaseHeld() sends the rest.
    void holdBackAfter(const QString &path, qint64 bytes) { m_holdBack = {path, bytes}; }
    // Becomes true only once the head and first bytes have been handed to the responder, so a test
    // can wait for it before looking at the unfinished download.
    bool isHolding() const { return m_held != nullptr; }
    void releaseHeld()
    {
        if (!m_held)
            return;
        m_held->responder->writeBody(m_held->rest);
        m_held.reset();
    }

    int requestsFor(const QString &path) const
    {
        int n = 0;
        for (const Arrival &a : arrivals)
            n += a.path == path;
        return n;
    }

    QList<Arrival> arrivals;

private:
    using Status = QHttpServerResponder::StatusCode;
    struct File {
        QByteArray body;
        QByteArray contentType;
    };
    struct Held {
        std::unique_ptr<QHttpServerResponder> responder;
        QByteArray rest;
    };

    void answer(const QHttpServerRequest &request, QHttpServerResponder &&responder)
    {
        // QUrl::path() gives the decoded path without the query: a request for
        // "/img/knee%20left.png" looks up "/img/knee left.png". Register and count paths in that
        // form.
        const QString path = request.url().path();
        const QByteArray range = request.value("range");
        // Logged before the lookup, so requests that end in a 404 are counted too.
        arrivals.append(Arrival{path, range});
        if (!m_files.contains(path)) {
            responder.write(QByteArray("not found"), "text/plain", Status::NotFound);
            return;
        }
        const File &file = m_files[path];
        const qint64 size = file.body.size();
        // Unlike the hold-back below, this entry stays in force for later plain GETs. A request
        // with a Range header passes it by and gets the range it asked for.
        if (range.isEmpty() && m_partOfPlainGet.contains(path)) {
            const auto [first, last] = m_partOfPlainGet.value(path);
            writePart(std::move(responder), file, first, last);
            return;
        }
        if (range.isEmpty()) {
            if (m_holdBack && m_holdBack->first == path) {
                const qint64 cut = m_holdBack->second;
                // Used up by this one answer, so a repeated request for the path gets the whole
                // file.
                m_holdBack.reset();
                responder.writeStatusLine(Status::Ok);
                // The length is that of the whole file, so the client knows that more is to come
                // after the first part.
                responder.writeHeaders({{"Content-Type", file.contentType}, {"Accept-Ranges", "bytes"},
                                        {"Content-Length", QByteArray::number(size)}});
                responder.writeBody(file.body.left(cut));
                // The responder moves to the heap because the answer has to stay open after this
                // handler returns. There is one slot: holding a second answer drops the first.
                m_held = std::make_unique<Held>(Held{std::make_unique<QHttpServerResponder>(std::move(responder)), file.body.mid(cut)});
                return;
            }
            responder.write(file.body, {{"Content-Type", file.contentType}, {"Accept-Ranges", "bytes"}}, Status::Ok);
            return;
        }
        const auto [first, last] = parseRange(range, size);
        if (first < 0) {
            responder.write(QByteArray(), {{"Content-Range", "bytes */" + QByteArray::number(size)}},
                            Status::RequestRangeNotSatisfiable);
            return;
        }
        writePart(std::move(responder), file, first, last);
    }

    static void writePart(QHttpServerResponder &&responder, const File &file, qint64 first, qint64 last)
    {
        // Both ends are inclusive, hence the + 1 below: first 0 and last 99 of 1000 bytes give
        // "bytes 0-99/1000" and a body of 100 bytes.
        const QByteArray contentRange = "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(file.body.size());
        responder.write(file.body.mid(first, last - first + 1),
                        {{"Content-Type", file.contentType}, {"Accept-Ranges", "bytes"}, {"Content-Range", contentRange}},
                        Status::PartialContent);
    }

    // One range of "bytes=a-b", "bytes=a-" or "bytes=-n"; {-1, -1} when it cannot be satisfied.
    static std::pair<qint64, qint64> parseRange(const QByteArray &header, qint64 size)
    {
        const QByteArray ranges = header.trimmed().mid(qstrlen("bytes="));
        const qsizetype dash = ranges.indexOf('-');
        if (!header.startsWith("bytes=") || dash < 0 || size == 0)
            return {-1, -1};
        const QByteArray a = ranges.left(dash).trimmed();
        const QByteArray b = ranges.mid(dash + 1).trimmed();
        if (a.isEmpty()) {
            // The last n bytes: "bytes=-500" of 1000 gives 500 to 999, and "bytes=-5000" is cut to
            // the whole file, 0 to 999. "bytes=-0" asks for nothing and is refused.
            const qint64 n = b.toLongLong();
            return n > 0 ? std::pair<qint64, qint64>{std::max<qint64>(0, size - n), size - 1} : std::pair<qint64, qint64>{-1, -1};
        }
        const qint64 first = a.toLongLong();
        // An open or too distant end becomes the last byte: of 1000 bytes, both "bytes=900-" and
        // "bytes=900-2000" give 900 to 999, while "bytes=1000-" starts past the end and is
        // refused.
        const qint64 last = b.isEmpty() ? size - 1 : std::min(b.toLongLong(), size - 1);
        if (first >= size || last < first)
            return {-1, -1};
        return {first, last};
    }

    QHttpServer m_server;
    quint16 m_port = 0;
    QMap<QString, File> m_files;
    QMap<QString, std::pair<qint64, qint64>> m_partOfPlainGet;
    std::optional<std::pair<QString, qint64>> m_holdBack;
    // Declared after m_server and so destroyed before it: an answer never released goes before its
    // server does.
    std::unique_ptr<Held> m_held;
};

// A server that promises more than it sends: it answers with a Content-Length of `promised` bytes, sends
// `sent` of them and closes the connection.
class TruncatingServer {
public:
    TruncatingServer(qint64 promised, qint64 sent)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, promised, sent] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, promised, sent] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // The path plays no part. With promised 1000 and sent 100, the client reads a
                    // length of 1000 and then gets 100 bytes.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " + QByteArray::number(promised)
                                  + "\r\n\r\n" + QByteArray(sent, 'x'));
                    // Closes only after the bytes written above have gone out, so the client gets
                    // all of them before the connection ends.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString urlFor(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }

private:
    QTcpServer m_server;
};

} // namespace kinu::testing
