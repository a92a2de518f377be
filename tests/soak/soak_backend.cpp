// Soak driver for kinu_backend: fires random requests (methods, paths, queries, headers, bodies, raw bytes) at the
// real backend process from several connections at once, with a fixed seed and within a time bound. Fails on a
// crash, an answer of 500, 502 to 504 or 506 and above (501 and 505 are the deliberate answers to an unknown
// method or HTTP version), a request that gets neither an answer nor a close within 10 s, a database whose
// integrity_check is not "ok", or a run that does not finish in time. Prints what it saw and the backend's peak
// memory.
//
// usage: soak_backend [REQUESTS] [SEED] [SECONDS]  (default 10000 20240614 300); skipped (exit 77) unless KINU_SOAK=1
#include "backend_process.h"
#include "soak_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Drives the run from a single event loop: main starts the backend and a fixed set of Slots, and
// sendNext hands a Slot the next request drawn from the one RequestMaker. The Slot writes it on a
// new connection, collects the answer and calls done, which books the result and calls sendNext
// again, until the wanted number has been reported, the time is up or the backend exits. After the
// loop main reads the peak memory, stops the backend and checks the database, in that order.
constexpr int connections = 8;
constexpr int hangMs = 10'000;
const QByteArray apiKey = "soak-key";

// Random requests, mostly well-formed enough to reach the handlers, some not HTTP at all.
class RequestMaker {
public:
    explicit RequestMaker(quint32 seed) : m_random(seed) {}

    struct Request {
        QByteArray bytes;
        bool head = false;
    };

    Request next()
    {
        if (chance(4))
            return {bytes(1 + below(300)) + (chance(50) ? "\r\n\r\n" : ""), false};
        static const QList<QByteArray> methods{"GET", "GET", "GET", "POST", "POST", "HEAD", "PUT", "DELETE", "OPTIONS", "PATCH", "BREW", "get", "G ET"};
        const QByteArray method = pick(methods);
        QByteArray request = method + ' ' + target() + ' ' + (chance(97) ? QByteArray("HTTP/1.1") : pick({"HTTP/1.0", "HTTP/2.0", "HTTP/1", "FTP/1.1"})) + "\r\n";
        request += "Host: 127.0.0.1\r\n";
        // Two of the six choices are the right header in its usual spelling, so about 27 in 100 of
        // these requests (a third of 80%) carry it.
        if (chance(80))
            request += "Authorization: " + pick({"Apikey " + apiKey, "Apikey " + apiKey, "Apikey wrong", "apikey " + apiKey, "Bearer x", "Apikey"}) + "\r\n";
        if (chance(15))
            request += "Range: " + range() + "\r\n";
        for (int i = below(3); i > 0; --i)
            request += header() + "\r\n";
        QByteArray body;
        if (method == "POST" || method == "PUT" || chance(5))
            body = this->body();
        if (!body.isEmpty() && chance(10)) {
            request += "Transfer-Encoding: chunked\r\n\r\n" + chunked(body);
        } else {
            if (!body.isEmpty() || chance(10)) {
                qint64 length = body.size();
                // The draw shifts the length by -10 to 9: a body of 4 bytes with a draw of 0 gives
                // -6, raised to 0. Too long a length promises bytes that never come, too short a
                // one leaves bytes over after the body.
                if (chance(3))
                    length = std::max<qint64>(0, length + qint64(below(20)) - 10); // a little wrong
                request += "Content-Length: " + (chance(2) ? pick({"-1", "abc", "1e3", "99999999999999999999"}) : QByteArray::number(length)) + "\r\n";
            }
            request += "\r\n" + body;
        }
        // HEAD is noted because its answer may state a length for a body that is not sent;
        // Slot::check would otherwise wait for it.
        return {request, method == "HEAD"};
    }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int below(int n) { return int(m_random.bounded(n)); }
    QByteArray pick(const QList<QByteArray> &from) { return from.at(below(int(from.size()))); }
    QByteArray bytes(int n)
    {
        QByteArray out(n, Qt::Uninitialized);
        for (char &c : out)
            c = char(m_random.bounded(256));
        return out;
    }
    QByteArray text()
    {
        static const QList<QByteArray> samples{"a", "user-1", "Zo%C3%AB", "%00", "%ED%A0%80", "..", "%2F", "x%20y", "%", "%zz", "1;2", "'", "\"",
                                               "null", "-1", "0", "9999999999999999999", "%F0%9F%99%82", "a+b", "<script>"};
        QByteArray out = pick(samples);
        if (chance(5))
            out = QByteArray(300 + below(3000), 'u');
        return out;
    }
    // The steps build on each other: the second path change discards the first, the query is added
    // to what is left, and the last step replaces the whole with an odd target. An empty one
    // leaves two spaces in a row in the request line.
    QByteArray target()
    {
        // The two media files are the ones main creates, and soak.sqlite lies beside the media
        // directory, so the path with .. names the live database.
        static const QList<QByteArray> paths{"/api/v1/assessments", "/api/v1/assessments/1", "/api/v1/assessments/8", "/api/v1/assessments/",
                                             "/api/v1/assessment_values", "/api/v1/movement_health/score", "/api/v1/body_segments/user_body_flags",
                                             "/api/v1/body_segments/body_segment_exercises", "/api/v1/workout_templates/list",
                                             "/api/v1/workout_templates/1/generate_workout", "/api/v1/workout_templates/generate_workout_from_attributes",
                                             "/api/v1/workout_templates/attributes", "/api/v1/exercises/equipment", "/media/small.mp4",
                                             "/media/large.mp4", "/media/../soak.sqlite", "/media/%2e%2e/x", "/", "/api", "/api/v1/x/y/z"};
        QByteArray path = pick(paths);
        if (chance(10))
            path += '/' + text();
        if (chance(5))
            path = "/api/v1/assessments/" + text();
        if (chance(60)) {
            static const QList<QByteArray> keys{"user_id", "user_id", "tags", "exclude_all_equipment", "duration", "area_of_body", "modality",
                                                "available_equipment%5B1%5D", "available_equipment[2]", "available_equipment"};
            QByteArray query;
            for (int i = 1 + below(4); i > 0; --i)
                query += (query.isEmpty() ? "" : "&") + pick(keys) + '=' + text();
            path += '?' + query;
        }
        if (chance(2))
            path = pick({"*", "http://127.0.0.1/api/v1/assessments", "", "/caf\xc3\xa9", "/a b"});
        return path;
    }
    QByteArray range()
    {
        // main's files are 1000 and 3145728 bytes long, so a start of 5000000 lies past the end of
        // both, while 100- and -500 fit both; 9-1 runs backwards.
        return pick({"bytes=0-99", "bytes=100-", "bytes=-500", "bytes=0-", "bytes=5000000-", "bytes=9-1", "bytes=0-1,5-9", "items=0-1",
                     "bytes=-0", "bytes=0-99999999999", "bytes=a-b"});
    }
    QByteArray header()
    {
        if (chance(5))
            return "X-Long: " + QByteArray(500 + below(20000), 'h');
        return pick({"Accept: */*", "Connection: close", "Connection: keep-alive", "Content-Type: application/json", "Content-Type: text/plain",
                     "X-A: \x01", "X A: 1", "Expect: 100-continue", "Upgrade: websocket", "Cookie: a=b", "Accept-Encoding: gzip", ": empty",
                     "Transfer-Encoding: gzip"});
    }
    QByteArray body()
    {
        // Of ten kinds, four give JSON with a user and assessment values, two give JSON of a wrong
        // shape, two raw bytes (possibly none, and then no body is sent) and two one long string.
        const int kind = below(10);
        if (kind < 4) {
            QByteArray values;
            for (int i = 1 + below(3); i > 0; --i) {
                const int id = 1 + below(14);
                const QByteArray value = chance(70) ? '"' + QByteArray::number(below(4)) + '"'
                                                    : pick({"{\"left_value\":\"0.5\",\"right_value\":null}", "{\"left_value\":\"0.2\",\"right_value\":\"0.9\"}",
                                                            "\"0.7\"", "7", "null", "[]"});
                values += (values.isEmpty() ? "" : ",") + ('"' + QByteArray::number(id) + "\":" + value);
            }
            const QByteArray user = pick({"soak", "soak", "other", "", "\\u0000", "\\ud800", "\\u00e9t\\u00e9", QByteArray(300, 'u')});
            return "[{\"user_id\":\"" + user + "\",\"assessment_values\":{" + values + "}}]";
        }
        if (kind < 6)
            return pick({"[]", "{}", "[{}]", "[1]", "null", "[{\"user_id\":7}]", "[{\"user_id\":\"a\",\"assessment_values\":[]}]"});
        if (kind < 8)
            return bytes(below(2000));
        return "[\"" + QByteArray(60000 + below(20000), 'p') + "\"]"; // near and over the body limit
    }
    // Cuts a body into chunks of 1 to 5000 bytes, each under its size in hex: 300 bytes are
    // announced as 12c. The chunk of size 0 at the end closes the body.
    QByteArray chunked(const QByteArray &body)
    {
        QByteArray out;
        for (qsizetype at = 0; at < body.size();) {
            const qsizetype n = std::min<qsizetype>(body.size() - at, 1 + below(5000));
            out += QByteArray::number(n, 16) + "\r\n" + body.mid(at, n) + "\r\n";
            at += n;
        }
        // Puts a broken chunk before the closing one. The last choice announces 5 bytes but holds
        // 3, so a reader takes its line end as data and finds the closing chunk where the line end
        // should be.
        if (chance(5))
            out += pick({"-1\r\n", "zz\r\n", "5\r\nabc\r\n"});
        return out + "0\r\n\r\n";
    }

    // Shared by all the draws, so adding or removing one changes the requests that follow it, and
    // a seed no longer gives the run it gave before.
    QRandomGenerator m_random;
};

// One client connection at a time per slot: sends one request, reads its answer (or the close), and reports.
class Slot : public QObject {
public:
    // Must be set before the first send. Called once for a request, with status 0 when no status
    // line could be read.
    std::function<void(int status, bool hung)> done;

    Slot()
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(status(), true); });
    }

    // To be called when nothing is in flight, as it replaces the socket, the request and the
    // received bytes.
    void send(quint16 port, const RequestMaker::Request &request)
    {
        m_request = request;
        m_received.clear();
        m_finished = false;
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] {
            m_received += m_socket->readAll();
            check();
        });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(status(), false); });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(status(), false); });
        m_timer.start(hangMs);
        m_socket->connectToHost(QHostAddress::LocalHost, port);
        m_socket->write(request.bytes);
    }
    QByteArray request() const { return m_request.bytes; }

private:
    // In "HTTP/1.1 200 OK" the code starts at index 9. Text that is no number also gives 0.
    int status() const { return m_received.startsWith("HTTP/1.") ? m_received.mid(9, 3).toInt() : 0; }
    void check()
    {
        // The body begins at end + 4: with end 100 and a length of 20 the answer is complete at
        // 124 bytes. Without a Content-Length the length stays 0 and the answer counts as complete
        // once its headers are in.
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qint64 length = 0;
        for (const QByteArray &line : m_received.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (m_request.head || m_received.size() >= end + 4 + length)
            finish(status(), false);
    }
    // Ends the request once, whichever of answer, close, error or timer comes first. The signals
    // are cut before abort(), which could raise disconnected again, and the socket is deleted
    // later because this often runs inside one of its own signals.
    void finish(int status, bool hung)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        // Put off to the next turn of the event loop, since done may call send at once and must
        // not do so from inside the old socket's signal.
        QTimer::singleShot(0, this, [this, status, hung] { done(status, hung); });
    }

    RequestMaker::Request m_request;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_received;
    QTimer m_timer;
    bool m_finished = true;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<kinu::soak::SoakRun> run = kinu::soak::soakRun(app, "soak_backend", 10000);
    if (!run)
        return 77;
    const int total = run->total;
    const quint32 seed = run->seed;
    const int seconds = run->seconds;
    QTextStream out(stdout);

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("media");
    for (const auto &[name, size] : {std::pair<const char *, int>{"media/small.mp4", 1000}, {"media/large.mp4", 3 * 1024 * 1024}}) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(size, 'm')) != size)
            return 2;
    }
    const QString database = dir.filePath("soak.sqlite");
    kinu::testing::BackendProcess backend;
    if (!backend.start({"--db", database, "--api-key", apiKey, "--media", dir.filePath("media"), "--idle-timeout", "3"})) {
        out << "soak_backend: " << backend.failure() << '\n';
        return 1;
    }
    const quint16 port = backend.port();

    RequestMaker maker(seed);
    int sent = 0, finished = 0, hangs = 0, silentCloses = 0, serverErrors = 0;
    QMap<int, int> byStatus;
    QList<QByteArray> problems, examples;
    bool crashed = false;
    // Counts an exit of whatever kind as a crash, even with code 0, because nothing in the run
    // asks the backend to stop.
    QObject::connect(&backend.process(), &QProcess::finished, &app, [&] {
        crashed = true;
        app.quit();
    });
    std::vector<std::unique_ptr<Slot>> clients;
    std::function<void(Slot &)> sendNext = [&](Slot &slot) {
        // Other requests may still be out when a slot finds nothing left to send. It just goes
        // idle, and the slot that brings finished up to total quits the loop.
        if (sent >= total) {
            if (finished == total)
                app.quit();
            return;
        }
        ++sent;
        slot.send(port, maker.next());
    };
    for (int i = 0; i < connections; ++i) {
        auto slot = std::make_unique<Slot>();
        Slot *s = slot.get();
        s->done = [&, s](int status, bool hung) {
            ++finished;
            ++byStatus[status];
            if (hung) {
                ++hangs;
                // Percent-encoding keeps the report on one line whatever bytes were sent: a line
                // end shows as %0D%0A.
                problems << "hang: " + s->request().left(160).toPercentEncoding(" /:?=&;,\"{}[]");
            } else if (status == 0) {
                if (++silentCloses <= 5)
                    examples << "closed without an answer: " + s->request().left(160).toPercentEncoding(" /:?=&;,\"{}[]");
            } else if (status >= 500 && status != 501 && status != 505) {
                ++serverErrors;
                problems << QByteArray::number(status) + ": " + s->request().left(160).toPercentEncoding(" /:?=&;,\"{}[]");
            }
            sendNext(*s);
        };
        clients.push_back(std::move(slot));
    }
    QElapsedTimer clock;
    clock.start();
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &app, &QCoreApplication::quit);
    bound.start(seconds * 1000);
    for (auto &slot : clients)
        sendNext(*slot);
    app.exec();

    // Read while the process is there, as its /proc entry goes with it.
    const QByteArray peak = crashed ? QByteArray("?") : kinu::soak::peakMemory(backend.process().processId());
    const bool inTime = finished == total;
    // Without this the wanted stop below would run the handler above and set crashed.
    backend.process().disconnect(&app);
    if (!crashed)
        backend.stop();
    QString integrity = QStringLiteral("not checked");
    {
        // The inner scope ends the query and the handle before removeDatabase, which needs the
        // connection out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("soak"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(db);
            integrity = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() ? query.value(0).toString() : QStringLiteral("failed");
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("soak"));

    out << "soak_backend: seed " << seed << ", " << finished << " of " << total << " requests in " << clock.elapsed() / 1000.0 << " s\n";
    out << "  answers by status:";
    for (auto it = byStatus.cbegin(); it != byStatus.cend(); ++it)
        out << ' ' << (it.key() == 0 ? QStringLiteral("none") : QString::number(it.key())) << '=' << it.value();
    out << "\n  closed without an answer: " << silentCloses << ", server errors: " << serverErrors << ", hangs: " << hangs
        << ", crashed: " << (crashed ? "yes" : "no") << "\n  backend peak memory (VmHWM): " << peak << "\n  integrity_check: " << integrity << '\n';
    for (const QByteArray &p : problems.mid(0, 20) + examples)
        out << "  " << p << '\n';
    const bool clean = inTime && !crashed && hangs == 0 && serverErrors == 0 && integrity == QLatin1String("ok");
    out << (clean ? "soak_backend: clean\n" : "soak_backend: FAILED\n");
    return clean ? 0 : 1;
}
