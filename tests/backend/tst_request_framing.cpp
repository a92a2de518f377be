// How the connection guard reads the bytes of requests: where each request ends, and which ones it refuses from
// their head. Every case is fed whole, byte by byte and in two halves: the outcome must not depend on how the bytes
// arrive.
#include "request_framing.h"

#include <QtTest>

using namespace kinu::backend;

namespace {

// Feeds byte sequences to the framing in pieces of a chosen size and compares three results: how
// many requests were completed, which status refused the input, and whether a request is still
// open. requests_data() lists the inputs and requests() runs each of them at three piece sizes
// through feedIn(), which uses a new framing each time so that no state carries over. The last
// test drives the framing directly, to show what it does with input that follows a refusal.
struct Outcome {
    qint64 completed = 0;
    int refusal = 0; // the refusal's status, 0 when none
    bool inRequest = false;
};

// The piece must be at least 1 for input that is not empty, or the loop would not advance. The
// last piece may be shorter: 7 bytes in pieces of 4 are fed as 4 and 3.
Outcome feedIn(const QByteArray &bytes, qsizetype piece)
{
    // The limits are 1024 bytes for a head and 100 for a body, small enough for the rows to cross
    // them with short inputs.
    RequestFraming framing({1024, 100});
    Outcome out;
    // Stops at the first refusal, because later calls to feed() report none and the status would
    // have to be kept anyway.
    for (qsizetype at = 0; at < bytes.size() && out.refusal == 0; at += piece) {
        if (const auto refusal = framing.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at))))
            out.refusal = refusal->status;
    }
    // Read after the loop, so requests completed before a refusal still count.
    out.completed = framing.completed();
    out.inRequest = framing.inRequest();
    return out;
}

} // namespace

class TestRequestFraming : public QObject {
    Q_OBJECT

private slots:
    void requests_data()
    {
        // Values streamed into a row must have exactly the column's type, which is why the counts
        // are written as 1ll and not 1.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("inRequest");

        const QByteArray get = "GET /api/v1/assessments?user_id=a HTTP/1.1\r\nHost: x\r\nAuthorization: Apikey k\r\n\r\n";
        QTest::newRow("one GET") << get << 1ll << 0 << false;
        QTest::newRow("two GETs back to back") << get + get << 2ll << 0 << false;
        // The extra line ends are skipped: they neither count as a request nor open one.
        QTest::newRow("blank lines between requests") << get + "\r\n\r\n" + get << 2ll << 0 << false;
        QTest::newRow("LF line ends") << QByteArray("GET / HTTP/1.0\nHost: x\n\n") << 1ll << 0 << false;
        // The empty line that ends the head is absent, so the request stays open without being
        // refused.
        QTest::newRow("head not finished") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << 0ll << 0 << true;
        // The GET follows the fifth body byte directly, so it is recognised only if the body is
        // measured exactly.
        QTest::newRow("POST with its body") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello") + get << 2ll << 0 << false;
        QTest::newRow("POST, body still coming") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhel") << 0ll << 0 << true;
        QTest::newRow("body at the limit") << "POST /a HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + QByteArray(100, 'x') << 1ll << 0 << false;
        // Sizes are hexadecimal and what follows the semicolon is ignored: "a;x=1" announces ten
        // bytes. With the five before it the body has 15, under the limit.
        QTest::newRow("chunked body") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\na;x=1\r\n0123456789\r\n0\r\n\r\n") + get
                                      << 2ll << 0 << false;
        // The coding's name is matched without regard to case, and the trailer line belongs to the
        // request, which ends at the empty line after it.
        QTest::newRow("chunked with a trailer") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nhi\r\n0\r\nX-T: 1\r\n\r\n")
                                                << 1ll << 0 << false;
        // The bytes after the head belong to another protocol. Read as HTTP they would be refused
        // with 400.
        QTest::newRow("upgrade: nothing framed after it") << QByteArray("GET /ws HTTP/1.1\r\nConnection: upgrade\r\nUpgrade: websocket\r\n\r\n\x81\x05hello")
                                                          << 1ll << 0 << false;
        // The header alone changes nothing, so the GET behind it is framed and counted.
        QTest::newRow("Upgrade not named by Connection: still requests") << QByteArray("GET /ws HTTP/1.1\r\nUpgrade: websocket\r\n\r\n") + get
                                                                         << 2ll << 0 << false;

        QTest::newRow("not a request line") << QByteArray("<html>\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("two blanks") << QByteArray("GET  / HTTP/1.1\r\n\r\n") << 0ll << 400 << false;
        // A well-formed version that is not supported gives 505; a malformed one gives 400, as in
        // the "HTTQ" row below.
        QTest::newRow("other version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 0ll << 505 << false;
        QTest::newRow("unknown method") << QByteArray("BREW / HTTP/1.1\r\n\r\n") << 0ll << 501 << false;
        // Method names are case-sensitive, so this is an unknown method and not a malformed line.
        QTest::newRow("lower-case method") << QByteArray("get / HTTP/1.1\r\n\r\n") << 0ll << 501 << false;
        QTest::newRow("absolute target") << QByteArray("GET http://x/ HTTP/1.1\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("8-bit byte in target") << QByteArray("GET /caf\xc3\xa9 HTTP/1.1\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("bare CR in request line") << QByteArray("GET /\r HTTP/1.1\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost x\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("blank in header name") << QByteArray("GET / HTTP/1.1\r\nX Y: 1\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nX: 1\r\n 2\r\n\r\n") << 0ll << 400 << false;
        // The literal is split because b is a hex digit: written together, \x01b would be read as
        // a single escape.
        QTest::newRow("control byte in value") << QByteArray("GET / HTTP/1.1\r\nX: a\x01" "b\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("length not a number") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1x\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("negative length") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 0ll << 400 << false;
        // Refused even though both values agree.
        QTest::newRow("length twice") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx") << 0ll << 400 << false;
        // Length and chunking are two different ways to find the body's end, and the next request
        // would start at a different byte under each.
        QTest::newRow("length and chunked") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n") << 0ll << 400 << false;
        QTest::newRow("other transfer coding") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << 0ll << 501 << false;
        QTest::newRow("negative chunk size") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\n") << 0ll << 400 << false;
        QTest::newRow("chunk size not hex") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << 0ll << 400 << false;
        // After "he" the line end is due, and the l in its place is refused.
        QTest::newRow("chunk longer than its size") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n") << 0ll << 400 << false;
        // One byte over the limit is refused from the head, before a single body byte has arrived.
        QTest::newRow("body over the limit") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 101\r\n\r\n") << 0ll << 413 << false;
        QTest::newRow("300 MB announced") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 314572800\r\n\r\n") << 0ll << 413 << false;
        // Hex 40 is 64: the first chunk fits, the second would make 128. Its size line is enough
        // for the refusal.
        QTest::newRow("chunks over the limit") << "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + QByteArray(64, 'x') + "\r\n40\r\n" << 0ll << 413 << false;
        // The number does not fit in 64 bits and must count as too large, not wrap round to a
        // small size.
        QTest::newRow("huge chunk size") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n") << 0ll << 413 << false;
        QTest::newRow("head over the limit") << "GET / HTTP/1.1\r\nX: " + QByteArray(1100, 'a') + "\r\n\r\n" << 0ll << 431 << false;
        // A trailer is held to the same limit as a head, even while its line is unfinished.
        QTest::newRow("trailer over the limit") << "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: " + QByteArray(1100, 'a') << 0ll << 431 << false;
        QTest::newRow("endless head") << "GET / HTTP/1.1\r\nX: " + QByteArray(5000, 'a') << 0ll << 431 << false;
        // The refusal leaves the earlier request counted.
        QTest::newRow("good, then bad") << get + "<html>\r\n\r\n" << 1ll << 400 << false;
        // Refused at the first byte that cannot be part of a request, as the server's parser would, before the
        // line or the head is complete.
        QTest::newRow("unknown method, line unfinished") << QByteArray("BR") << 0ll << 501 << false;
        // A byte that cannot occur in a method gives 400, while letters that lead to no known
        // method give 501.
        QTest::newRow("raw byte first") << QByteArray("\xbb" "GET / HTTP/1.1") << 0ll << 400 << false;
        QTest::newRow("bad target byte, line unfinished") << QByteArray("GET /a\x01") << 0ll << 400 << false;
        QTest::newRow("bad version, line unfinished") << QByteArray("GET / HTTQ") << 0ll << 400 << false;
        QTest::newRow("blank in header name, line unfinished") << QByteArray("GET / HTTP/1.1\r\nX Y") << 0ll << 400 << false;
        QTest::newRow("letter in length, line unfinished") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1x") << 0ll << 400 << false;
        QTest::newRow("chunk size -1, line unfinished") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n-") << 0ll << 400 << false;
        // Stricter than the head, where LF alone is accepted as a line end.
        QTest::newRow("chunk size line ended by LF alone") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\nhello\r\n") << 0ll << 400 << false;
        // Each chunk takes six bytes on the wire, 540 in all, but only the 90 data bytes count
        // towards the limit of 100.
        QTest::newRow("many chunks, each small") << "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray("1\r\nx\r\n").repeated(90) + "0\r\n\r\n"
                                                 << 1ll << 0 << false;
    }
    void requests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, completed);
        QFETCH(int, refusal);
        QFETCH(bool, inRequest);
        // The whole input, single bytes, and a first piece just over half, which splits it in two.
        // The messages below name the piece size, since a row may fail at one size only.
        for (const qsizetype piece : {bytes.size(), qsizetype(1), bytes.size() / 2 + 1}) {
            const Outcome out = feedIn(bytes, piece);
            QVERIFY2(out.refusal == refusal, qPrintable(QStringLiteral("in pieces of %1: refusal %2").arg(piece).arg(out.refusal)));
            QVERIFY2(out.completed == completed, qPrintable(QStringLiteral("in pieces of %1: %2 complete").arg(piece).arg(out.completed)));
            QCOMPARE(out.inRequest, inRequest);
        }
    }

    // A refusal is reported once. The second call returns none although its request is not read,
    // so a caller must act on the first and not take a later silence for acceptance.
    void nothingIsReadAfterARefusal()
    {
        RequestFraming framing({1024, 100});
        QVERIFY(framing.feed("<html>\r\n\r\n"));
        QVERIFY(!framing.feed("GET / HTTP/1.1\r\n\r\n"));
        QCOMPARE(framing.completed(), 0);
    }
};

// Runs under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRequestFraming)
#include "tst_request_framing.moc"
