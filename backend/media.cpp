/*
 * Answers a media request from a file on disk. The path is checked against the media root first,
 * then the Range header is resolved against the size of the opened file, and the outcome picks
 * 200, 206 or 416. Bodies with bytes to send go to FileRangeStream, while refusals, HEAD and empty
 * files are answered here. Every exit uses up the responder once and returns the status and body
 * size.
 */
#include "media.h"

#include "file_range_stream.h"
#include "request_headers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace kinu::backend {

namespace {

MediaAnswer notFound(QHttpServerResponder &&responder)
{
    static const QByteArray body = QByteArrayLiteral(R"({"error_message":"media not found","success":false})");
    responder.write(body, QByteArrayLiteral("application/json"), QHttpServerResponder::StatusCode::NotFound);
    return MediaAnswer{404, body.size()};
}

} // namespace

RangeRequest parseRange(const QByteArray &header, qint64 size)
{
    RangeRequest out;
    static const QRegularExpression form(QStringLiteral("^\\s*bytes\\s*=\\s*(\\d*)\\s*-\\s*(\\d*)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(header));
    if (header.isEmpty() || !m.hasMatch())
        return out; // absent, several ranges or not understood: the whole file
    const QString a = m.captured(1), b = m.captured(2);
    if (a.isEmpty() && b.isEmpty())
        return out;
    bool ok = true;
    // From here the header counts as a usable range, so a later return that wants the whole file
    // has to hand back a fresh RangeRequest.
    out.ignored = false;
    if (a.isEmpty()) { // the last b bytes
        const qint64 n = b.toLongLong(&ok);
        if (!ok || n == 0 || size == 0) {
            out.unsatisfiable = true;
            return out;
        }
        // With size 1000, "bytes=-200" gives 800-999; a suffix longer than the file, such as
        // "bytes=-5000", is cut to 0-999.
        out.range = {std::max<qint64>(0, size - n), size - 1};
        return out;
    }
    const qint64 first = a.toLongLong(&ok);
    // Offsets start at 0, so first == size is already past the end; an empty file therefore has no
    // satisfiable start.
    if (!ok || first >= size) {
        out.unsatisfiable = true;
        return out;
    }
    qint64 last = size - 1;
    if (!b.isEmpty()) {
        last = b.toLongLong(&ok);
        if (!ok || last < first)
            return RangeRequest{}; // syntactically invalid: ignore the header
        // The end is inclusive: for size 1000, "bytes=900-2000" becomes 900-999, which is 100
        // bytes.
        last = std::min(last, size - 1);
    }
    out.range = {first, last};
    return out;
}

MediaAnswer serveMedia(const QString &root, const QString &relativePath, const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    using Status = QHttpServerResponder::StatusCode;
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    if (rootPath.isEmpty() || relativePath.isEmpty() || relativePath.contains(QLatin1Char('\\')) || relativePath.contains(QChar(0)))
        return notFound(std::move(responder));
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")) || relativePath.startsWith(QLatin1Char('/')))
        return notFound(std::move(responder));
    const QFileInfo info(rootPath + QLatin1Char('/') + relativePath);
    const QString path = info.canonicalFilePath();
    // The canonical path has its symbolic links resolved, so a link leading out of the root gets
    // 404 too. The slash in the prefix keeps a sibling such as /srv/media2 from matching the root
    // /srv/media.
    if (path.isEmpty() || !path.startsWith(rootPath + QLatin1Char('/')) || !info.isFile() || !info.isReadable())
        return notFound(std::move(responder));

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return notFound(std::move(responder));
    const qint64 size = file->size();
    // The type comes from the file name alone, so the content is not read for it.
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
    const bool head = request.method() == QHttpServerRequest::Method::Head;

    const RangeRequest range = parseRange(headerValue(request, "range"), size);
    if (range.unsatisfiable) {
        responder.write(QByteArray(), {{"Content-Type", "text/plain"}, {"Accept-Ranges", "bytes"}, {"Content-Range", "bytes */" + QByteArray::number(size)}},
                        Status::RequestRangeNotSatisfiable);
        return MediaAnswer{416, 0};
    }
    // Without a usable Range the whole file, with 200, however large: the body is streamed, never held whole.
    const ByteRange r = range.ignored ? ByteRange{0, size - 1} : range.range;
    const Status status = range.ignored ? Status::Ok : Status::PartialContent;
    FileRangeStream::Headers headers{{"Content-Type", mime}, {"Accept-Ranges", "bytes"}};
    if (!range.ignored)
        headers.append({"Content-Range", "bytes " + QByteArray::number(r.first) + '-' + QByteArray::number(r.last) + '/' + QByteArray::number(size)});
    // FileRangeStream needs a range that is not empty, so an empty file must be answered here, as
    // must HEAD, which sends no body.
    if (head || size == 0) {
        responder.writeStatusLine(status);
        for (const auto &[name, value] : headers)
            responder.writeHeader(name, value);
        // HEAD announces the length GET would send: 100 for "bytes=0-99" of a 1000-byte file.
        responder.writeHeader("Content-Length", QByteArray::number(head ? r.last - r.first + 1 : 0));
        responder.writeBody(QByteArray());
        return MediaAnswer{int(status), 0};
    }
    FileRangeStream::start(std::move(file), r, std::move(responder), headers, status);
    return MediaAnswer{int(status), r.last - r.first + 1};
}

} // namespace kinu::backend
