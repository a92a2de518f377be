#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kinu::backend {

// Follows the bytes of the HTTP/1.x requests arriving on one connection, to know where each request begins and
// ends and to refuse a bad one from its head, before its body is read. Heads are kept only until complete (and
// never beyond the head limit); bodies are counted, not stored.
//
// It is at least as strict as the HTTP server's own parser, so that a request it lets through is one the server
// can read: a request the server's parser rejected would leave the connection with no answer at all.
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
    // After an upgrade (or CONNECT) the connection carries something else than requests: nothing more is framed.
    bool isOpaque() const { return m_state == State::Opaque; }

private:
    enum class State { Idle, Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Opaque };

    std::optional<Refusal> headComplete();
    std::optional<Refusal> chunkSizeLine(QByteArrayView line);
    void requestComplete();
    // Takes one line (up to LF) from `bytes` into m_line; true when the line is complete.
    bool takeLine(QByteArrayView &bytes, qint64 limit, std::optional<Refusal> &refusal);

    Limits m_limits;
    State m_state = State::Idle;
    QByteArray m_head;        // the head so far, while in State::Head
    QByteArray m_line;        // a chunk-size or trailer line so far
    qint64 m_remaining = 0;   // body or chunk bytes still to come
    qint64 m_bodyBytes = 0;   // body bytes of this request so far (chunked)
    qint64 m_trailerBytes = 0;
    qint64 m_completed = 0;
};

} // namespace kinu::backend
