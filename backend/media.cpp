#include "media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace kinu::backend {

namespace {

constexpr qint64 maxChunk = 16 * 1024 * 1024; // an open-ended range gets at most this much at once

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void notFound(QHttpServerResponder &&responder)
{
    responder.write(QByteArrayLiteral(R"({"error_message":"media not found","success":false})"), QByteArrayLiteral("application/json"),
                    QHttpServerResponder::StatusCode::NotFound);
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
    out.ignored = false;
    if (a.isEmpty()) { // the last b bytes
        const qint64 n = b.toLongLong(&ok);
        if (!ok || n == 0 || size == 0) {
            out.unsatisfiable = true;
            return out;
        }
        out.range = {std::max<qint64>(0, size - n), size - 1};
        return out;
    }
    const qint64 first = a.toLongLong(&ok);
    if (!ok || first >= size) {
        out.unsatisfiable = true;
        return out;
    }
    qint64 last = size - 1;
    if (!b.isEmpty()) {
        last = b.toLongLong(&ok);
        if (!ok || last < first)
            return RangeRequest{}; // syntactically invalid: ignore the header
        last = std::min(last, size - 1);
    } else {
        out.openEnded = true;
    }
    out.range = {first, last};
    return out;
}

void serveMedia(const QString &root, const QString &relativePath, const QHttpServerRequest &request, QHttpServerResponder &&responder)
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
    if (path.isEmpty() || !path.startsWith(rootPath + QLatin1Char('/')) || !info.isFile() || !info.isReadable())
        return notFound(std::move(responder));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notFound(std::move(responder));
    const qint64 size = file.size();
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
    const bool head = request.method() == QHttpServerRequest::Method::Head;

    RangeRequest range = parseRange(headerValue(request, "range"), size);
    if (range.unsatisfiable) {
        responder.write(QByteArray(), {{"Content-Type", "text/plain"}, {"Accept-Ranges", "bytes"}, {"Content-Range", "bytes */" + QByteArray::number(size)}},
                        Status::RequestRangeNotSatisfiable);
        return;
    }
    if (range.ignored) {
        if (size > maxChunk) { // too large for one answer: hand out the first chunk as a range
            range = RangeRequest{false, false, true, {0, size - 1}};
        } else {
            if (head) {
                responder.writeStatusLine(Status::Ok);
                responder.writeHeader("Content-Type", mime);
                responder.writeHeader("Accept-Ranges", "bytes");
                responder.writeHeader("Content-Length", QByteArray::number(size));
                responder.writeBody(QByteArray());
                return;
            }
            responder.write(file.readAll(), {{"Content-Type", mime}, {"Accept-Ranges", "bytes"}}, Status::Ok);
            return;
        }
    }
    ByteRange r = range.range;
    if (range.openEnded && r.last - r.first + 1 > maxChunk)
        r.last = r.first + maxChunk - 1;
    const QByteArray contentRange = "bytes " + QByteArray::number(r.first) + '-' + QByteArray::number(r.last) + '/' + QByteArray::number(size);
    if (head) {
        responder.writeStatusLine(Status::PartialContent);
        responder.writeHeader("Content-Type", mime);
        responder.writeHeader("Accept-Ranges", "bytes");
        responder.writeHeader("Content-Range", contentRange);
        responder.writeHeader("Content-Length", QByteArray::number(r.last - r.first + 1));
        responder.writeBody(QByteArray());
        return;
    }
    file.seek(r.first);
    responder.write(file.read(r.last - r.first + 1), {{"Content-Type", mime}, {"Accept-Ranges", "bytes"}, {"Content-Range", contentRange}},
                    Status::PartialContent);
}

} // namespace kinu::backend
