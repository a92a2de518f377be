#include "request_framing.h"

#include <QList>

namespace kinu::backend {

namespace {

constexpr qint64 maxChunkLineBytes = 4096;

RequestFraming::Refusal malformed(const char *why) { return {400, QByteArray(why)}; }

bool isTokenChar(char c)
{
    static constexpr QByteArrayView others = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || others.contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

// Field values: visible characters, blanks, tabs and bytes of UTF-8 or other 8-bit texts; no other control byte.
bool isFieldValue(QByteArrayView value)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

// The origin form "/path?query" in visible ASCII, or "*" for OPTIONS. Anything else (absolute URLs, raw 8-bit
// bytes, blanks) is refused, so that whatever passes is a target the server's parser reads.
bool isTarget(QByteArrayView target, QByteArrayView method)
{
    if (target == "*")
        return method == "OPTIONS";
    if (!target.startsWith('/'))
        return false;
    for (const char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return false;
    }
    return true;
}

bool isDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits a complete head into its lines, each without its CRLF or LF. A CR anywhere else is malformed.
std::optional<QList<QByteArrayView>> headLines(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    while (!head.isEmpty()) {
        const qsizetype lf = head.indexOf('\n');
        QByteArrayView line = lf < 0 ? head : head.first(lf);
        head = lf < 0 ? QByteArrayView() : head.sliced(lf + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return std::nullopt;
        lines.append(line);
    }
    return lines;
}

} // namespace

std::optional<RequestFraming::Refusal> RequestFraming::feed(QByteArrayView bytes)
{
    std::optional<Refusal> refusal;
    while (!bytes.isEmpty() && !refusal) {
        switch (m_state) {
        case State::Idle:
            // Blank lines between requests are allowed and skipped.
            while (!bytes.isEmpty() && (bytes.front() == '\r' || bytes.front() == '\n'))
                bytes = bytes.sliced(1);
            if (!bytes.isEmpty())
                m_state = State::Head;
            break;
        case State::Head: {
            // The head ends at the first empty line; look for it from just before the bytes already seen.
            const qsizetype searchFrom = std::max<qsizetype>(0, m_head.size() - 3);
            const qsizetype take = std::min<qsizetype>(bytes.size(), m_limits.maxHeadBytes + 4 - m_head.size());
            m_head.append(bytes.first(take));
            qsizetype end = -1;
            for (qsizetype i = searchFrom; i < m_head.size() && end < 0; ++i) {
                if (m_head.at(i) != '\n')
                    continue;
                if (i + 1 < m_head.size() && m_head.at(i + 1) == '\n')
                    end = i + 2;
                else if (i + 2 < m_head.size() && m_head.at(i + 1) == '\r' && m_head.at(i + 2) == '\n')
                    end = i + 3;
            }
            if (end < 0) {
                if (m_head.size() > m_limits.maxHeadBytes)
                    refusal = Refusal{431, "the request head is larger than " + QByteArray::number(m_limits.maxHeadBytes) + " bytes"};
                bytes = bytes.sliced(take);
                break;
            }
            if (end > m_limits.maxHeadBytes + 4) {
                refusal = Refusal{431, "the request head is larger than " + QByteArray::number(m_limits.maxHeadBytes) + " bytes"};
                break;
            }
            // Bytes after the head belong to the body or the next request.
            bytes = bytes.sliced(take - (m_head.size() - end));
            m_head.truncate(end);
            refusal = headComplete();
            m_head.clear();
            break;
        }
        case State::Body:
        case State::ChunkData: {
            const qint64 n = std::min<qint64>(m_remaining, bytes.size());
            m_remaining -= n;
            bytes = bytes.sliced(n);
            if (m_remaining == 0) {
                if (m_state == State::Body)
                    requestComplete();
                else
                    m_state = State::ChunkDataEnd;
            }
            break;
        }
        case State::ChunkSize:
            if (takeLine(bytes, maxChunkLineBytes, refusal))
                refusal = chunkSizeLine(std::exchange(m_line, {}));
            break;
        case State::ChunkDataEnd:
            if (takeLine(bytes, maxChunkLineBytes, refusal)) {
                if (!std::exchange(m_line, {}).isEmpty())
                    refusal = malformed("a chunk is longer than its size");
                else
                    m_state = State::ChunkSize;
            }
            break;
        case State::Trailer:
            if (takeLine(bytes, m_limits.maxHeadBytes - m_trailerBytes, refusal)) {
                const QByteArray line = std::exchange(m_line, {});
                m_trailerBytes += line.size() + 2;
                if (line.isEmpty())
                    requestComplete();
                else if (line.indexOf(':') <= 0 || !isToken(QByteArrayView(line).first(line.indexOf(':'))))
                    refusal = malformed("a trailer line is malformed");
            }
            break;
        case State::Opaque:
            return std::nullopt;
        }
    }
    if (refusal)
        m_state = State::Opaque;
    return refusal;
}

bool RequestFraming::takeLine(QByteArrayView &bytes, qint64 limit, std::optional<Refusal> &refusal)
{
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype take = lf < 0 ? bytes.size() : lf + 1;
    m_line.append(bytes.first(take));
    bytes = bytes.sliced(take);
    if (m_line.size() > limit + 2) {
        refusal = malformed("a chunk line is too long");
        return false;
    }
    if (lf < 0)
        return false;
    m_line.chop(1);
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    if (m_line.contains('\r')) {
        refusal = malformed("a line of the chunked body holds a bare CR");
        return false;
    }
    return true;
}

std::optional<RequestFraming::Refusal> RequestFraming::headComplete()
{
    const auto lines = headLines(m_head);
    if (!lines || lines->isEmpty())
        return malformed("the request head holds a bare CR");
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        QByteArrayView rest = lines->first();
        for (qsizetype sp; (sp = rest.indexOf(' ')) >= 0; rest = rest.sliced(sp + 1))
            out.append(rest.first(sp));
        out.append(rest);
        return out;
    }();
    if (parts.size() != 3 || !isToken(parts[0]))
        return malformed("the request line is not METHOD TARGET HTTP/1.1");
    const QByteArrayView method = parts[0], target = parts[1], version = parts[2];
    static const QList<QByteArrayView> methods{"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE", "CONNECT"};
    if (!methods.contains(method))
        return Refusal{501, "the method is not supported"};
    if (!isTarget(target, method))
        return malformed("the request target is not a path of visible ASCII characters");
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        const bool wellFormed = version.size() == 8 && version.startsWith("HTTP/") && isDigits(version.sliced(5, 1))
            && version.at(6) == '.' && isDigits(version.sliced(7, 1));
        return wellFormed ? Refusal{505, "only HTTP/1.0 and HTTP/1.1 are supported"} : malformed("the request line has no HTTP version");
    }

    std::optional<qint64> contentLength;
    int transferEncodings = 0;
    bool chunked = false;
    bool upgradeHeader = false, connectionUpgrade = false;
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QByteArrayView line = lines->at(i);
        if (line.isEmpty())
            continue; // the head's final empty line
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon)))
            return malformed("a header line is not NAME: VALUE");
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (!isFieldValue(line.sliced(colon + 1)))
            return malformed("a header value holds a control character");
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            if (!isDigits(value) || value.size() > 18)
                return malformed("Content-Length is not a number of bytes");
            if (contentLength)
                return malformed("Content-Length is given twice");
            contentLength = value.toLongLong();
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            ++transferEncodings;
            chunked = value.compare("chunked", Qt::CaseInsensitive) == 0;
            if (!chunked)
                return Refusal{501, "only the chunked transfer coding is supported"};
        } else if (name.compare("upgrade", Qt::CaseInsensitive) == 0) {
            upgradeHeader = true;
        } else if (name.compare("connection", Qt::CaseInsensitive) == 0) {
            for (const QByteArray &token : value.toByteArray().split(','))
                connectionUpgrade = connectionUpgrade || token.trimmed().compare("upgrade", Qt::CaseInsensitive) == 0;
        }
    }
    if (transferEncodings > 1)
        return malformed("Transfer-Encoding is given twice");
    if (chunked && contentLength)
        return malformed("Content-Length and Transfer-Encoding are both given");
    if (contentLength && *contentLength > m_limits.maxBodyBytes)
        return Refusal{413, "the request body is larger than " + QByteArray::number(m_limits.maxBodyBytes) + " bytes"};

    m_bodyBytes = 0;
    m_trailerBytes = 0;
    // As the server's parser sees it: CONNECT, or an Upgrade that the Connection header names.
    if (method == "CONNECT" || (upgradeHeader && connectionUpgrade)) {
        // What follows is no longer requests; the server takes the connection over or closes it.
        ++m_completed;
        m_state = State::Opaque;
    } else if (chunked) {
        m_state = State::ChunkSize;
    } else if (contentLength.value_or(0) > 0) {
        m_remaining = *contentLength;
        m_state = State::Body;
    } else {
        requestComplete();
    }
    return std::nullopt;
}

std::optional<RequestFraming::Refusal> RequestFraming::chunkSizeLine(QByteArrayView line)
{
    qsizetype digits = 0;
    qint64 size = 0;
    for (; digits < line.size() && hexValue(line.at(digits)) >= 0; ++digits) {
        if (digits == 15)
            return Refusal{413, "a chunk is larger than the request body may be"};
        size = size * 16 + hexValue(line.at(digits));
    }
    const QByteArrayView rest = line.sliced(digits);
    if (digits == 0 || (!rest.isEmpty() && rest.front() != ';' && rest.front() != ' ' && rest.front() != '\t') || !isFieldValue(rest))
        return malformed("a chunk size is not a hexadecimal number");
    m_bodyBytes += size;
    if (m_bodyBytes > m_limits.maxBodyBytes)
        return Refusal{413, "the request body is larger than " + QByteArray::number(m_limits.maxBodyBytes) + " bytes"};
    if (size == 0) {
        m_state = State::Trailer;
    } else {
        m_remaining = size;
        m_state = State::ChunkData;
    }
    return std::nullopt;
}

void RequestFraming::requestComplete()
{
    ++m_completed;
    m_state = State::Idle;
}

} // namespace kinu::backend
