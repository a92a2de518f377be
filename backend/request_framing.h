#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kinu::backend {

// Follows the bytes of the HTTP/1.x requests arriving on one connection, to know where each request begins and
// ends and to refuse a bad one from its head, before its body is read. It keeps only the few fields it needs
// (method, version, the current header); bodies are counted, not stored.
//
// Every byte is checked as it arrives, and at least as strictly as the HTTP server's own parser does: a request the
// server's parser rejected, even half-way through its first line, would be closed without an answer.
class RequestFraming {
public:
    struct Limits {
        qint64 maxHeadBytes = 16 * 1024;
        qint64 maxBodyBytes = 64 * 1024;
    };
    // Why a request is refused: the status to answer and a sentence for the error message.
    struct Refusal {
        int status = 400;
        QByteArray reason;
    };

    explicit RequestFraming(Limits limits) : m_limits(limits) {}

    // Reads the next bytes of the connection. Gives a refusal once the stream cannot be read as requests within
    // the limits; nothing is read after that.
    std::optional<Refusal> feed(QByteArrayView bytes);

    // Some bytes of a request have arrived and the request is not complete yet.
    bool inRequest() const { return m_state != State::Idle && m_state != State::Opaque; }
    // How many requests have been complete so far.
    qint64 completed() const { return m_completed; }

private:
    enum class State {
        Idle,         // between requests: blank lines are skipped
        Method,
        Target,
        Version,
        LineEnd,      // after a CR, which must be followed by LF
        LineStart,    // a header line, or the empty line that ends the head (or the trailers)
        FieldName,
        FieldValue,
        Body,
        ChunkSize,
        ChunkExtension,
        ChunkData,
        ChunkDataEnd, // the CRLF after a chunk's data
        Opaque,       // after an upgrade, or after a refusal: nothing is read any more
    };

    std::optional<Refusal> step(char c);
    std::optional<Refusal> lineComplete();
    std::optional<Refusal> fieldComplete();
    std::optional<Refusal> headComplete();
    void requestComplete();

    Limits m_limits;
    State m_state = State::Idle;
    State m_afterLineEnd = State::Idle; // what the LF after a CR completes: the request line, a field or the head
    bool m_inTrailer = false;
    qint64 m_headBytes = 0;
    QByteArray m_method;
    QByteArray m_target;
    QByteArray m_version;
    QByteArray m_fieldName;
    QByteArray m_fieldValue;
    std::optional<qint64> m_contentLength;
    int m_transferEncodings = 0;
    bool m_chunked = false;
    bool m_upgradeHeader = false;
    bool m_connectionUpgrade = false;
    int m_chunkDigits = 0;
    qint64 m_chunkSize = 0;
    qint64 m_chunkLineBytes = 0;
    qint64 m_remaining = 0;  // body or chunk bytes still to come
    qint64 m_bodyBytes = 0;  // body bytes of this request so far (chunked)
    qint64 m_completed = 0;
};

} // namespace kinu::backend
