#pragma once

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QString>

namespace kinu::backend {

// One requested byte range, resolved against the file size.
struct ByteRange {
    qint64 first = 0;
    qint64 last = -1; // inclusive
};

// Parses a "Range" header against a size: nullopt-like results are given through the flags:
// `ignored` when there is no usable single range (serve the whole file), `unsatisfiable` for 416.
struct RangeRequest {
    bool ignored = true;
    bool unsatisfiable = false;
    ByteRange range;
};
RangeRequest parseRange(const QByteArray &header, qint64 size);

// What a media request was answered: its status and the body's bytes (those still being streamed included).
struct MediaAnswer {
    int status = 0;
    qint64 bytes = 0;
};

// Answers GET and HEAD of a file under `root`: the whole file with 200, or a single "Range" with 206 (416 when it
// cannot be satisfied), so that streamed videos can seek and loop. Bodies are streamed as the client reads them.
// Paths leaving `root` and missing files get 404.
MediaAnswer serveMedia(const QString &root, const QString &relativePath, const QHttpServerRequest &request,
                QHttpServerResponder &&responder);

} // namespace kinu::backend
