/*
 * Splits a byte stream into HTTP requests with a state machine that survives arbitrary cuts
 * between network reads. feed() skips over body bytes in bulk and passes the others to step(),
 * which moves m_state and calls lineComplete() at most line ends. From there fieldComplete() notes
 * the headers that decide the framing, headComplete() chooses between a length-counted body, a
 * chunked one, none, or the end of request reading, and requestComplete() returns to Idle. A
 * refusal from one of these travels back to feed(), which then stops reading for good.
 */
#include "request_framing.h"

#include <QList>

namespace kinu::backend {

namespace {

// Size digits, extension and the closing CR of one chunk line count together. The head limit does
// not cover these lines, so without this bound an extension could go on forever.
constexpr qint64 maxChunkLineBytes = 4096;
// Compared byte for byte, so "get" is refused.
constexpr QByteArrayView knownMethods[] = {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH", "TRACE", "CONNECT"};

RequestFraming::Refusal malformed(const char *why) { return {400, QByteArray(why)}; }
RequestFraming::Refusal tooLarge(qint64 limit, const char *what)
{
    // The text of what selects the status: "body" gives 413, while "head" and "trailer" give 431.
    return {qstrcmp(what, "body") == 0 ? 413 : 431, "the request " + QByteArray(what) + " is larger than " + QByteArray::number(limit) + " bytes"};
}

bool isTokenChar(char c)
{
    static constexpr QByteArrayView others = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || others.contains(c);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Field values: visible characters, blanks, tabs and the bytes of 8-bit texts; no other control byte.
bool isFieldValueChar(char c)
{
    // char may be signed; without the cast the bytes from 0x80 up would be negative and fail the
    // test against 0x20.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 || u == '\t') && u != 0x7f;
}

// "HTTP/" digit "." digit, so far.
bool isVersionPrefix(QByteArrayView version)
{
    // A '0' in the form stands for any digit, the other characters for themselves. "HTTP/2.7"
    // therefore passes here and gets its 505 at the end of the line, while "HTTX" fails at its
    // fourth character.
    static constexpr QByteArrayView form = "HTTP/0.0";
    if (version.size() > form.size())
        return false;
    for (qsizetype i = 0; i < version.size(); ++i)
        if (form.at(i) == '0' ? !isDigit(version.at(i)) : version.at(i) != form.at(i))
            return false;
    return true;
}

} // namespace

std::optional<RequestFraming::Refusal> RequestFraming::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && m_state != State::Opaque) {
        if (m_state == State::Body || m_state == State::ChunkData) {
            // Takes what the body still needs and no more. With 10 bytes remaining and 25 arrived,
            // 15 are left over and read as the start of the next request.
            const qint64 n = std::min<qint64>(m_remaining, bytes.size());
            m_remaining -= n;
            bytes = bytes.sliced(n);
            // Both counted states are entered with m_remaining above zero, so this point is
            // reached once per body or chunk, on its last byte.
            if (m_remaining == 0) {
                if (m_state == State::Body)
                    requestComplete();
                else
                    m_state = State::ChunkDataEnd;
            }
            continue;
        }
        const char c = bytes.front();
        bytes = bytes.sliced(1);
        if (auto refusal = step(c)) {
            // After a refusal the position in the stream is no longer known, so later calls of
            // feed() must not interpret more bytes.
            m_state = State::Opaque;
            return refusal;
        }
    }
    return std::nullopt;
}

std::optional<RequestFraming::Refusal> RequestFraming::step(char c)
{
    // LineEnd lies inside the enumerator range tested on the next line, but it also serves chunk
    // lines. Their LF must not count towards the head.
    const bool inChunkLineEnd = m_state == State::LineEnd && (m_afterLineEnd == State::ChunkSize || m_afterLineEnd == State::ChunkDataEnd);
    // Depends on the order of the State enumerators: those from Method to FieldValue must stay
    // together. Trailer lines use the same states and are counted here too.
    const bool inHead = m_state >= State::Method && m_state <= State::FieldValue && !inChunkLineEnd;
    if (inHead && ++m_headBytes > m_limits.maxHeadBytes)
        return tooLarge(m_limits.maxHeadBytes, m_inTrailer ? "trailer" : "head");
    const bool inChunkLine = m_state == State::ChunkSize || m_state == State::ChunkExtension;
    if (inChunkLine && ++m_chunkLineBytes > maxChunkLineBytes)
        return malformed("a chunk line is too long");

    switch (m_state) {
    case State::Idle:
        // These bytes are skipped before m_headBytes starts, so they do not use up the head limit.
        if (c == '\r' || c == '\n')
            return std::nullopt; // blank lines between requests are allowed
        // Clears what the previous request on this connection left behind; a Content-Length
        // surviving here would frame the next request wrongly.
        m_method.clear();
        m_target.clear();
        m_version.clear();
        m_contentLength.reset();
        m_transferEncodings = 0;
        m_chunked = m_upgradeHeader = m_connectionUpgrade = m_inTrailer = false;
        // The count above ran while the state was still Idle and missed this byte, so it starts at
        // 1.
        m_headBytes = 1;
        m_state = State::Method;
        // The same byte is also the first character of the method.
        [[fallthrough]];
    case State::Method:
        if (c == ' ') {
            if (m_method.isEmpty())
                return malformed("the request line is not METHOD TARGET HTTP/1.1");
            m_state = State::Target;
            // The check per character accepts prefixes, so "GE" followed by a space comes this
            // far. Only here is the whole name compared.
            return std::find(std::begin(knownMethods), std::end(knownMethods), m_method) == std::end(knownMethods)
                ? std::optional<Refusal>(Refusal{501, "the method is not supported"})
                : std::nullopt;
        }
        if (!isTokenChar(c))
            return malformed("the request line is not METHOD TARGET HTTP/1.1");
        m_method.append(c);
        // Refuses as soon as no known method can follow: "PO" may still become POST, but "PX" is
        // answered at its second character. It also keeps m_method no longer than the longest
        // known name.
        if (std::none_of(std::begin(knownMethods), std::end(knownMethods), [&](QByteArrayView m) { return m.startsWith(m_method); }))
            return Refusal{501, "the method is not supported"};
        return std::nullopt;
    case State::Target: {
        // The origin form "/path?query" in visible ASCII, or "*" for OPTIONS. Absolute URLs, raw 8-bit bytes and
        // blanks are refused, so that whatever passes is a target the server's parser reads.
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' && !m_target.isEmpty()) {
            if (m_target == "*" && m_method != "OPTIONS")
                return malformed("the target \"*\" is only for OPTIONS");
            m_state = State::Version;
            return std::nullopt;
        }
        // Once "*" is stored, only a space may follow, so "*x" is refused.
        if (u <= 0x20 || u >= 0x7f || (m_target.isEmpty() && c != '/' && c != '*') || m_target == "*")
            return malformed("the request target is not a path of visible ASCII characters");
        // One character is enough to tell "*" from a path, so a long target takes no memory.
        // "/a/b" is kept as "/".
        if (m_target.isEmpty())
            m_target.append(c); // only its first character matters
        return std::nullopt;
    }
    case State::Version:
        if (c == '\r' || c == '\n') {
            // isVersionPrefix() lets shorter text through, such as "HTTP/1", so completeness is
            // checked when the line ends.
            if (m_version.size() != 8)
                return malformed("the request line has no HTTP version");
            if (m_version != "HTTP/1.1" && m_version != "HTTP/1.0")
                return Refusal{505, "only HTTP/1.0 and HTTP/1.1 are supported"};
            m_afterLineEnd = State::LineStart;
            // The head may end its lines in CRLF or in a bare LF. The LF goes straight to
            // LineStart, as lineComplete() has nothing to do for a request line.
            m_state = c == '\r' ? State::LineEnd : State::LineStart;
            return std::nullopt;
        }
        m_version.append(c);
        if (!isVersionPrefix(m_version))
            return malformed("the request line has no HTTP version");
        return std::nullopt;
    case State::LineEnd:
        if (c != '\n')
            return malformed("a CR is not followed by LF");
        // The state must be set before lineComplete(), which reads from it what kind of line has
        // ended.
        m_state = m_afterLineEnd;
        return lineComplete();
    case State::LineStart:
        if (c == '\r') {
            // Idle here means the empty line: lineComplete() then finishes the head, or the
            // request when in the trailers.
            m_afterLineEnd = State::Idle;
            m_state = State::LineEnd;
            return std::nullopt;
        }
        if (c == '\n') {
            m_state = State::Idle;
            return lineComplete();
        }
        if (c == ' ' || c == '\t')
            return malformed("a header line is folded");
        m_fieldName.clear();
        m_fieldValue.clear();
        m_state = State::FieldName;
        // The byte read as the start of a line is already the first character of the name.
        [[fallthrough]];
    case State::FieldName:
        if (c == ':' && !m_fieldName.isEmpty()) {
            m_state = State::FieldValue;
            return std::nullopt;
        }
        if (!isTokenChar(c))
            return malformed("a header line is not NAME: VALUE");
        m_fieldName.append(c);
        return std::nullopt;
    case State::FieldValue:
        if (c == '\r' || c == '\n') {
            // Keeps FieldValue as the state through the line end, so that lineComplete() knows a
            // field has ended and moves on to LineStart itself.
            m_afterLineEnd = State::FieldValue;
            m_state = c == '\r' ? State::LineEnd : State::FieldValue;
            return c == '\n' ? lineComplete() : std::nullopt;
        }
        if (!isFieldValueChar(c))
            return malformed("a header value holds a control character");
        // Refuses a bad length at its first wrong byte. Blanks pass here because they may surround
        // the number; one between digits, as in "1 2", is refused in fieldComplete().
        if (!m_inTrailer && m_fieldName.compare("content-length", Qt::CaseInsensitive) == 0 && !isDigit(c) && c != ' ' && c != '\t')
            return malformed("Content-Length is not a number of bytes");
        // Only the values this framing reads are kept.
        for (const char *kept : {"content-length", "transfer-encoding", "connection"})
            if (!m_inTrailer && m_fieldName.compare(kept, Qt::CaseInsensitive) == 0)
                m_fieldValue.append(c);
        return std::nullopt;
    case State::ChunkSize:
        if (const int digit = hexValue(c); digit >= 0) {
            // Fifteen hexadecimal digits stay below 2 to the power of 60, so m_chunkSize cannot
            // overflow. Leading zeros count as digits too.
            if (++m_chunkDigits > 15)
                return tooLarge(m_limits.maxBodyBytes, "body");
            // "1A" gives 1, then 1 * 16 + 10 = 26.
            m_chunkSize = m_chunkSize * 16 + digit;
            return std::nullopt;
        }
        if (m_chunkDigits == 0)
            return malformed("a chunk size is not a hexadecimal number");
        if (c == ';' || c == ' ' || c == '\t') {
            m_state = State::ChunkExtension;
            return std::nullopt;
        }
        // Still in ChunkSize, so of the code below only the CR is accepted; other characters are
        // refused by the state test.
        [[fallthrough]];
    case State::ChunkExtension:
        // The lines of a chunked body end in CRLF, as the server's parser insists.
        if (c == '\r') {
            m_afterLineEnd = State::ChunkSize;
            m_state = State::LineEnd;
            return std::nullopt;
        }
        if (m_state == State::ChunkSize || !isFieldValueChar(c))
            return malformed("a chunk size is not a hexadecimal number");
        return std::nullopt;
    case State::ChunkDataEnd:
        if (c == '\r') {
            m_afterLineEnd = State::ChunkDataEnd;
            m_state = State::LineEnd;
            return std::nullopt;
        }
        return malformed("a chunk is longer than its size");
    case State::Body:
    case State::ChunkData:
    case State::Opaque:
        return std::nullopt;
    }
    return std::nullopt;
}

// A line has ended (LF seen); m_state says which kind of line it was.
std::optional<RequestFraming::Refusal> RequestFraming::lineComplete()
{
    // A new line kind needs a case here: step() has already set m_state, and the default does
    // nothing.
    switch (m_state) {
    case State::LineStart: // the request line
        return std::nullopt;
    case State::FieldValue:
        m_state = State::LineStart;
        return fieldComplete();
    case State::Idle: // the empty line that ends the head or the trailers
        if (m_inTrailer) {
            requestComplete();
            return std::nullopt;
        }
        return headComplete();
    case State::ChunkSize:
        // Adds the announced size before its data arrives. With a limit of 65536, a chunk of 40000
        // followed by one of 30000 is refused at the second size line, at 70000.
        m_bodyBytes += m_chunkSize;
        if (m_bodyBytes > m_limits.maxBodyBytes)
            return tooLarge(m_limits.maxBodyBytes, "body");
        // A chunk of size zero ends the body. Trailer lines follow, with the head limit counted
        // afresh for them.
        if (m_chunkSize == 0) {
            m_inTrailer = true;
            m_headBytes = 0;
            m_state = State::LineStart;
        } else {
            m_remaining = m_chunkSize;
            m_state = State::ChunkData;
        }
        return std::nullopt;
    case State::ChunkDataEnd:
        // The next size line starts from zero; otherwise its digits would be added to the old
        // size.
        m_chunkDigits = 0;
        m_chunkSize = 0;
        m_chunkLineBytes = 0;
        m_state = State::ChunkSize;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<RequestFraming::Refusal> RequestFraming::fieldComplete()
{
    // Trailers come after the framing has been decided and must not change it.
    if (m_inTrailer)
        return std::nullopt;
    const QByteArray value = m_fieldValue.trimmed();
    if (m_fieldName.compare("content-length", Qt::CaseInsensitive) == 0) {
        // Eighteen digits always fit into qint64, so toLongLong() cannot overflow.
        if (value.isEmpty() || value.size() > 18 || !std::all_of(value.cbegin(), value.cend(), isDigit))
            return malformed("Content-Length is not a number of bytes");
        // A repeated length is refused even when both are equal.
        if (m_contentLength)
            return malformed("Content-Length is given twice");
        m_contentLength = value.toLongLong();
    } else if (m_fieldName.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
        ++m_transferEncodings;
        m_chunked = value.compare("chunked", Qt::CaseInsensitive) == 0;
        if (!m_chunked)
            return Refusal{501, "only the chunked transfer coding is supported"};
    } else if (m_fieldName.compare("upgrade", Qt::CaseInsensitive) == 0) {
        m_upgradeHeader = true;
    } else if (m_fieldName.compare("connection", Qt::CaseInsensitive) == 0) {
        // Takes a list such as "keep-alive, Upgrade". The flag is only ever set, never cleared, so
        // the token counts from any of several Connection lines.
        for (const QByteArray &token : value.split(','))
            m_connectionUpgrade = m_connectionUpgrade || token.trimmed().compare("upgrade", Qt::CaseInsensitive) == 0;
    }
    return std::nullopt;
}

std::optional<RequestFraming::Refusal> RequestFraming::headComplete()
{
    // These checks wait for the end of the head because the fields may come in any order.
    if (m_transferEncodings > 1)
        return malformed("Transfer-Encoding is given twice");
    if (m_chunked && m_contentLength)
        return malformed("Content-Length and Transfer-Encoding are both given");
    if (m_contentLength && *m_contentLength > m_limits.maxBodyBytes)
        return tooLarge(m_limits.maxBodyBytes, "body");
    // Only chunked bodies add to this count; a body with a length was compared with the limit
    // above.
    m_bodyBytes = 0;
    if (m_method == "CONNECT" || (m_upgradeHeader && m_connectionUpgrade)) {
        // As the server's parser sees it: what follows is no longer requests; the server takes the connection
        // over or closes it.
        ++m_completed;
        m_state = State::Opaque;
    } else if (m_chunked) {
        m_chunkDigits = 0;
        m_chunkSize = 0;
        m_chunkLineBytes = 0;
        m_state = State::ChunkSize;
    } else if (m_contentLength.value_or(0) > 0) {
        // A length of zero must not get here: feed() would see no byte to finish the body on, and
        // the request would stay open until the next one began.
        m_remaining = *m_contentLength;
        m_state = State::Body;
    } else {
        requestComplete();
    }
    return std::nullopt;
}

void RequestFraming::requestComplete()
{
    ++m_completed;
    m_inTrailer = false;
    m_state = State::Idle;
}

} // namespace kinu::backend
