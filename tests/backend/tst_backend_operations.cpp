// What an operator runs the service by: GET /healthz on the public port, GET /metrics on the metrics address only
// (read by the text exposition format's rules, not by searching the text), and the access log, against the real
// HTTP servers on 127.0.0.1.
#include "access_log.h"
#include "backend_metrics.h"
#include "backend_server.h"
#include "backend_service.h"
#include "kinu_exception.h"
#include "log_format.h"
#include "storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace kinu;
using namespace kinu::backend;

namespace {

// Configured as the service's one accepted key and sent by get() unless a test passes another. The
// access log test also checks that this text appears in no log line.
const QByteArray apiKey = "operations-key";
// Given to the service's configuration and again to the AccessLog objects the tests build. Both
// need the same bytes, or the hash a test computes would not be the one the service wrote.
const QByteArray logUserKey = "a-key-for-the-access-log-hash-of-user-ids";

// One finished exchange. When no HTTP answer arrived the status stays 0, and when the body is not
// a JSON object `json` is empty, so lookups in it give undefined values and the comparisons fail
// instead of crashing.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QJsonObject json;
};

// Sends one request and blocks until it has finished or 15 seconds have passed. An empty key sends
// no authorization header at all. A null body (the default) makes it a GET; any other body, even
// an empty one that is not null, makes it a POST.
Answer exchange(QNetworkAccessManager &nam, const QUrl &url, const QByteArray &key, const QByteArray &body = {})
{
    QNetworkRequest request(url);
    if (!key.isEmpty())
        request.setRawHeader("authorization", "Apikey " + key);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = body.isNull() ? nam.get(request) : nam.post(request, body);
    // The request is already under way when the spy is attached. A reply that has finished will
    // not emit the signal again, so isFinished() is asked first; otherwise wait() would use up its
    // whole 15 seconds.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(15000);
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.json = QJsonDocument::fromJson(a.body).object();
    // Everything needed has been copied into the Answer by now; the event loop deletes the reply
    // later.
    reply->deleteLater();
    return a;
}

// The text exposition format (version 0.0.4), as a scraper reads it: "# HELP name text" and "# TYPE name type"
// lines, then samples "name{label="value",...} value"; a histogram's samples are its _bucket (with "le"), _sum
// and _count series. Any line that breaks the rules is an error.
struct Sample {
    // The name as written in the text, with its suffix: a histogram's count sample keeps "_count"
    // here although its family's name has none.
    QString name;
    // Values with their escapes undone. A histogram bucket's bound is still among them, under
    // "le".
    QMap<QString, QString> labels;
    double value = 0;
};
// `type` stays empty until a TYPE line is read, and a family without a type accepts no samples.
// `samples` keeps the order of the text, which histogramFault() relies on for its increasing
// bounds.
struct MetricFamily {
    QString type;
    QString help;
    QList<Sample> samples;
};
struct Exposition {
    QMap<QString, MetricFamily> families;
    QString error; // empty when the whole text followed the rules

    // The value of the one sample of `name` with exactly `labels` (NaN when there is none).
    double value(const QString &family, const QString &name, const QMap<QString, QString> &labels) const
    {
        for (const Sample &s : families.value(family).samples)
            if (s.name == name && s.labels == labels)
                return s.value;
        // NaN equals no finite number and is not >= 1 either, so a missing series fails both kinds
        // of check made on this value.
        return std::numeric_limits<double>::quiet_NaN();
    }
};

bool isMetricName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z_:][a-zA-Z0-9_:]*$"));
    return pattern.match(name).hasMatch();
}

double parseValue(const QString &text, bool *ok)
{
    if (text == QLatin1String("+Inf"))
        return *ok = true, std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Inf"))
        return *ok = true, -std::numeric_limits<double>::infinity();
    if (text == QLatin1String("NaN"))
        return *ok = true, std::numeric_limits<double>::quiet_NaN();
    return text.toDouble(ok);
}

// Reads `{a="x",b="y"}` from `line` at `pos` (just past the '{'), undoing the escapes \\, \" and \n.
bool parseLabels(const QString &line, qsizetype &pos, QMap<QString, QString> &labels)
{
    // Each pass reads one name="value" pair and leaves `pos` behind its closing quote and an
    // optional comma. For `x{le="0.5"} 3`, pos starts at 2, eq is 4, the value runs from 6 to the
    // quote at 9, and pos becomes 10, the '}'; the caller gets 11 back.
    while (pos < line.size() && line.at(pos) != u'}') {
        const qsizetype eq = line.indexOf(u'=', pos);
        if (eq < 0 || eq + 1 >= line.size() || line.at(eq + 1) != u'"')
            return false;
        const QString name = line.mid(pos, eq - pos).trimmed();
        // Label names follow the metric name pattern except that a colon is not allowed. A
        // repeated name is refused because the map would keep just the later value and hide the
        // mistake.
        if (!isMetricName(name) || name.contains(u':') || labels.contains(name))
            return false;
        QString value;
        qsizetype i = eq + 2;
        // Runs to the first unescaped quote, so a '}', ',' or '=' inside the quotes belongs to the
        // value.
        for (; i < line.size() && line.at(i) != u'"'; ++i) {
            if (line.at(i) != u'\\') {
                value += line.at(i);
                continue;
            }
            // A backslash as the last character has nothing to escape; the check must come before
            // line.at(i) reads past the end.
            if (++i >= line.size())
                return false;
            const QChar escaped = line.at(i);
            if (escaped == u'n')
                value += u'\n';
            else if (escaped == u'\\' || escaped == u'"')
                value += escaped;
            else
                return false;
        }
        // The loop ran off the line without meeting a closing quote.
        if (i >= line.size())
            return false;
        labels.insert(name, value);
        pos = i + 1;
        if (pos < line.size() && line.at(pos) == u',')
            ++pos;
    }
    if (pos >= line.size())
        return false;
    ++pos; // '}'
    return true;
}

// The family a sample's name belongs to: a histogram's series carry suffixes.
QString familyOf(const QString &sampleName, const QMap<QString, MetricFamily> &families)
{
    // The full name is tried first, so a counter whose own name happens to end in "_count" is
    // found as itself and not cut down.
    if (families.contains(sampleName))
        return sampleName;
    for (const char *suffix : {"_bucket", "_sum", "_count"}) {
        // chopped() must not be asked for more characters than the string has, hence qMin. For
        // "x_count" the three passes give "", "x_c" and "x", and only the last one also passes the
        // endsWith() test.
        const QString base = sampleName.chopped(qMin(sampleName.size(), qsizetype(qstrlen(suffix))));
        // value() looks the base up without inserting it. Because the type must already be
        // "histogram", the TYPE line has to come before the samples.
        if (sampleName.endsWith(QLatin1String(suffix)) && families.value(base).type == QLatin1String("histogram"))
            return base;
    }
    return {};
}

// Reads the text in one pass and stops at the first broken rule, keeping the reason and the line
// in `error`. What was read before the fault stays in `families`, so callers check `error` before
// they trust any value.
Exposition parseExposition(const QString &text)
{
    Exposition out;
    // Works on `out` by reference and returns a copy of it, so a fault can be recorded and
    // returned in a single statement.
    const auto fail = [&](const QString &why, const QString &line) {
        out.error = why + QStringLiteral(": ") + line;
        return out;
    };
    // Empty text fails here too. Without this check an output cut off in the middle of its last
    // line could pass as complete.
    if (!text.endsWith(u'\n'))
        return fail(QStringLiteral("the text must end with a line end"), text.right(40));
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) {
            const QStringList words = line.split(u' ');
            if (words.size() < 3 || (words[1] != QLatin1String("HELP") && words[1] != QLatin1String("TYPE")))
                continue; // a plain comment
            if (!isMetricName(words[2]))
                return fail(QStringLiteral("bad metric name"), line);
            // Creates the family at whichever of HELP and TYPE comes first; the other then fills
            // in the same entry.
            MetricFamily &family = out.families[words[2]];
            if (words[1] == QLatin1String("TYPE")) {
                static const QStringList types{"counter", "gauge", "histogram", "summary", "untyped"};
                // A TYPE line has exactly four words: "#", "TYPE", the name and the type. A second
                // one, or one after the family's samples, is refused, because those samples were
                // already assigned without it.
                if (words.size() != 4 || !types.contains(words[3]) || !family.type.isEmpty() || !family.samples.isEmpty())
                    return fail(QStringLiteral("bad or late TYPE line"), line);
                family.type = words[3];
            } else {
                // Takes everything from the fourth word on with its spaces: "# HELP a Requests
                // served." gives "Requests served.".
                family.help = line.section(u' ', 3);
            }
            continue;
        }
        Sample sample;
        qsizetype pos = 0;
        while (pos < line.size() && line.at(pos) != u'{' && line.at(pos) != u' ')
            ++pos;
        sample.name = line.left(pos);
        if (!isMetricName(sample.name))
            return fail(QStringLiteral("bad sample name"), line);
        if (pos < line.size() && line.at(pos) == u'{') {
            ++pos;
            if (!parseLabels(line, pos, sample.labels))
                return fail(QStringLiteral("bad labels"), line);
        }
        // What remains is the value and, optionally, a timestamp, hence at most two words; the
        // timestamp is not looked at. Splitting an empty remainder gives one empty word, which
        // parseValue() refuses.
        const QStringList rest = line.mid(pos).trimmed().split(u' ');
        bool ok = false;
        sample.value = rest.isEmpty() ? 0 : parseValue(rest.first(), &ok);
        if (!ok || rest.size() > 2)
            return fail(QStringLiteral("bad value"), line);
        const QString family = familyOf(sample.name, out.families);
        // A family known just from a HELP line has no type yet and is refused here as well.
        if (family.isEmpty() || out.families[family].type.isEmpty())
            return fail(QStringLiteral("a sample of no declared family"), line);
        out.families[family].samples.append(sample);
    }
    return out;
}

// A histogram's series of one label set: buckets cumulative, sorted by "le", ending in +Inf equal to _count.
QString histogramFault(const MetricFamily &family, const QString &name, const QMap<QString, QString> &labels)
{
    // Starting at minus infinity lets any finite first bound pass. It also counts as infinite in
    // the check after the loop, so a label set with no samples at all is reported by the missing
    // _sum instead.
    double previousBound = -std::numeric_limits<double>::infinity();
    double previousCount = 0;
    // No count can be -1, so when just one of the +Inf bucket and _count is present the two differ
    // and the fault is reported.
    double infCount = -1;
    double count = -1;
    bool sum = false;
    for (const Sample &s : family.samples) {
        QMap<QString, QString> own = s.labels;
        // take() removes "le" from the copy and returns it, so what is left can be compared with
        // the wanted label set. For _sum and _count samples `le` is simply empty.
        const QString le = own.take(QStringLiteral("le"));
        if (own != labels)
            continue;
        if (s.name == name + QLatin1String("_bucket")) {
            bool ok = false;
            const double bound = parseValue(le, &ok);
            // Equal bounds are refused as well, so a bucket written twice is a fault. Equal
            // counts, checked next, are fine: 2, 2, 3 is a valid cumulative row.
            if (!ok || bound <= previousBound)
                return QStringLiteral("bucket bounds not increasing at le=%1").arg(le);
            if (s.value < previousCount)
                return QStringLiteral("buckets not cumulative at le=%1").arg(le);
            previousBound = bound;
            previousCount = s.value;
            // Only +Inf can get here as an infinite bound, because -Inf is not greater than the
            // starting value.
            if (std::isinf(bound))
                infCount = s.value;
        } else if (s.name == name + QLatin1String("_count")) {
            count = s.value;
        } else if (s.name == name + QLatin1String("_sum")) {
            sum = s.value >= 0;
        }
    }
    if (!std::isinf(previousBound))
        return QStringLiteral("the last bucket is not +Inf");
    if (infCount != count)
        return QStringLiteral("the +Inf bucket (%1) is not _count (%2)").arg(infCount).arg(count);
    if (!sum)
        return QStringLiteral("no _sum");
    return {};
}

// A storage whose database never answers.
class UnreachableStorage : public IStorage {
    // Marked as not returning, so that the overrides that should return a value can consist of
    // this call alone.
    [[noreturn]] static void down() { throw KinuException(QStringLiteral("storage: the database is not reachable")); }

public:
    QList<StoredValue> storeSubmissions(const QList<Submission> &) override { down(); }
    QList<BatchOutcome> storeSubmissionBatch(const QList<QList<Submission>> &) override { down(); }
    QList<StoredValue> latestValues(const QString &) override { down(); }
    qint64 storeWorkout(const QString &, std::optional<qint64>, const QByteArray &) override { down(); }
    std::optional<qint64> changeMark() override { down(); }
    UserData userData(const QString &) override { down(); }
    ErasedRows eraseUser(const QString &) override { down(); }
    void ping() override { down(); }
};

// The access log's messages, from whichever thread wrote them.
QMutex capturedLock;
// Written by the threads that log and emptied by the test's thread, so it is touched only with
// capturedLock held.
QStringList captured;
QtMessageHandler previousHandler = nullptr;
// Keeps the messages of the access log's category and hands all others, whatever their type, to
// the handler that was installed before.
void captureAccessLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message may carry no category, so the pointer is tested first. The view compares the text,
    // not the addresses.
    if (context.category && QByteArrayView(context.category) == "kinu.backend.access") {
        const QMutexLocker lock(&capturedLock);
        captured << message;
        return;
    }
    previousHandler(type, context, message);
}
QStringList takeCaptured()
{
    const QMutexLocker lock(&capturedLock);
    // Moves the list out and leaves an empty one in the same locked step, so a line is handed out
    // once and none is lost between reading and clearing.
    return std::exchange(captured, {});
}

} // namespace

// The tests share one service, and its counters and log lines add up from test to test in the
// order the slots are declared. metricsCountWhatWasServed() expects exact totals, so a test placed
// before it must not ask this service for scores, store submissions or cause database errors. The
// failing database therefore gets a server and metrics of its own.
class TestBackendOperations : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BackendService> m_service;
    QNetworkAccessManager m_nam;

    Answer get(const QString &pathAndQuery, const QByteArray &key = apiKey) { return exchange(m_nam, QUrl(m_service->url().toString() + pathAndQuery), key); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        BackendConfig config;
        // Port 0 lets the system pick a free port; the tests read the real one back through url().
        config.port = 0;
        config.threads = 2;
        config.database = m_dir.filePath(QStringLiteral("operations.sqlite"));
        config.apiKeys = {QString::fromLatin1(apiKey)};
        config.mediaDir = m_dir.path();
        config.logUserKey = logUserKey;
        m_service = std::make_unique<BackendService>(config, Content::load(QStringLiteral(":/seed")));
        m_service->listen();
        // The configuration says nothing about the metrics address, so these two checks hold the
        // defaults in place: the metrics are served, and on the loopback address.
        QVERIFY(!m_service->metricsUrl().isEmpty());
        QCOMPARE(m_service->metricsUrl().host(), QStringLiteral("127.0.0.1"));
        previousHandler = qInstallMessageHandler(captureAccessLog);
    }

    void cleanupTestCase()
    {
        // The old handler goes back before the service stops, so messages logged during the
        // shutdown no longer reach the capture.
        qInstallMessageHandler(previousHandler);
        m_service.reset();
    }

    void healthzAnswersWithoutAKeyAndTellsNothingOfUsers()
    {
        const Answer a = get(QStringLiteral("/healthz"), QByteArray());
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.value("success"), QJsonValue(true));
        // The whole object is compared, so any further field in the result would fail the test.
        QCOMPARE(a.json.value("result").toObject(), (QJsonObject{{"database", "reachable"}}));
    }

    // Load balancers probe with HEAD: the same status and headers as GET, no body, and the connection goes on.
    void healthzAnswersHeadLikeGetWithoutABody()
    {
        const Answer full = get(QStringLiteral("/healthz"), QByteArray());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_service->url().port());
        QVERIFY(socket.waitForConnected(5000));
        // Both requests go out in one write on one connection. The GET's answer can arrive only if
        // the connection outlived the HEAD, and a body wrongly sent for the HEAD would show up
        // between the two heads.
        socket.write("HEAD /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray received;
        // Both answers: the HEAD's head, then the GET's head and body.
        while (received.count("HTTP/1.1 ") < 2 || !received.endsWith(full.body)) {
            // On silence the loop ends and the checks below report what did arrive.
            if (!socket.waitForReadyRead(5000))
                break;
            received += socket.readAll();
        }
        // Searching from 1 skips the status line at the start; the result is -1 when no second
        // answer came.
        const qsizetype second = received.indexOf("HTTP/1.1 ", 1);
        QVERIFY2(second > 0, received.constData());
        const QByteArray head = received.left(second);
        QVERIFY2(head.startsWith("HTTP/1.1 200 "), head.constData());
        QVERIFY2(head.endsWith("\r\n\r\n"), head.constData()); // nothing after the head
        QVERIFY2(head.toLower().contains("content-type: application/json\r\n"), head.constData());
        // The HEAD announces the length of the body that GET sends, though it sends none. The text
        // is lowered first because header names are case-insensitive.
        QVERIFY2(head.toLower().contains("content-length: " + QByteArray::number(full.body.size()) + "\r\n"), head.constData());
        QVERIFY2(received.mid(second).startsWith("HTTP/1.1 200 ") && received.endsWith(full.body), received.constData());
    }

    void healthzFailsWhenTheDatabaseDoesNotAnswer()
    {
        BackendConfig config;
        config.port = 0;
        config.apiKeys = {QString::fromLatin1(apiKey)};
        // Declared before the server, so it is destroyed after the server that was given its
        // address.
        BackendMetrics metrics;
        BackendServer server(config, Content::load(QStringLiteral(":/seed")), std::make_unique<UnreachableStorage>());
        server.setMetrics(&metrics);
        server.listen();
        const Answer health = exchange(m_nam, QUrl(server.url().toString() + QStringLiteral("/healthz")), QByteArray());
        QCOMPARE(health.status, 503);
        QCOMPARE(health.json.value("success"), QJsonValue(false));
        QCOMPARE(health.json.value("error_message").toString(), QStringLiteral("the database is not reachable"));
        const Answer score = exchange(m_nam, QUrl(server.url().toString() + QStringLiteral("/api/v1/movement_health/score?user_id=u")), apiKey);
        QCOMPARE(score.status, 500);
        const Exposition e = parseExposition(QString::fromUtf8(metrics.exposition()));
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
        // One error from the health check and one from the score request, although they were
        // answered with different statuses, 503 and 500.
        QCOMPARE(e.value("kinu_database_errors_total", "kinu_database_errors_total", {}), 2.0);
        QCOMPARE(e.value("kinu_http_requests_total", "kinu_http_requests_total", {{"method", "GET"}, {"endpoint", "/healthz"}, {"status", "503"}}), 1.0);
    }

    // The figures follow the requests made: counted by method, route and status, timed in a histogram whose buckets
    // follow the format's rules, submissions and open connections counted.
    void metricsCountWhatWasServed()
    {
        const QString user = QStringLiteral("metrics-user");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(get(QStringLiteral("/api/v1/movement_health/score?user_id=") + user).status, 200);
        QCOMPARE(get(QStringLiteral("/api/v1/movement_health/score?user_id=") + user, "wrong-key").status, 401);
        // One request with two submissions: it adds 1 to the request counter and 2 to the
        // submissions counter.
        const Answer stored = exchange(m_nam, QUrl(m_service->url().toString() + QStringLiteral("/api/v1/assessment_values")), apiKey,
                                       QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"1\":\"2\"}},{\"user_id\":\"%1\",\"assessment_values\":{\"3\":\"1\"}}]")
                                           .arg(user)
                                           .toUtf8());
        QVERIFY2(stored.json.value("success").toBool(), stored.body.constData());
        QCOMPARE(get(QStringLiteral("/api/v1/assessments/12345")).status, 404);

        const Answer scraped = exchange(m_nam, m_service->metricsUrl(), QByteArray());
        QCOMPARE(scraped.status, 200);
        QVERIFY(scraped.contentType.startsWith("text/plain; version=0.0.4"));
        const Exposition e = parseExposition(QString::fromUtf8(scraped.body));
        QVERIFY2(e.error.isEmpty(), qPrintable(e.error));

        QCOMPARE(e.families.value("kinu_http_requests_total").type, QStringLiteral("counter"));
        QCOMPARE(e.families.value("kinu_http_request_duration_seconds").type, QStringLiteral("histogram"));
        QCOMPARE(e.families.value("kinu_open_connections").type, QStringLiteral("gauge"));
        QCOMPARE(e.families.value("kinu_submissions_stored_total").type, QStringLiteral("counter"));
        QCOMPARE(e.families.value("kinu_database_errors_total").type, QStringLiteral("counter"));
        for (const MetricFamily &family : e.families)
            QVERIFY(!family.help.isEmpty());

        const QString requests = QStringLiteral("kinu_http_requests_total");
        const auto counted = [&](const char *method, const char *endpoint, const char *status) {
            return e.value(requests, requests, {{"method", method}, {"endpoint", endpoint}, {"status", status}});
        };
        QCOMPARE(counted("GET", "/api/v1/movement_health/score", "200"), 3.0);
        QCOMPARE(counted("GET", "/api/v1/movement_health/score", "401"), 1.0);
        QCOMPARE(counted("POST", "/api/v1/assessment_values", "200"), 1.0);
        // The route, not the path: an id never becomes a series of its own.
        QCOMPARE(counted("GET", "/api/v1/assessments/<id>", "404"), 1.0);
        QCOMPARE(e.value("kinu_submissions_stored_total", "kinu_submissions_stored_total", {}), 2.0);
        QCOMPARE(e.value("kinu_database_errors_total", "kinu_database_errors_total", {}), 0.0);
        // This test's client keeps its connection to the public port open while it scrapes.
        QVERIFY(e.value("kinu_open_connections", "kinu_open_connections", {}) >= 1);

        const MetricFamily durations = e.families.value("kinu_http_request_duration_seconds");
        // The endpoints are collected from the samples themselves, so the histogram of each route
        // that was timed is checked, not just the score's.
        QSet<QString> endpoints;
        for (const Sample &s : durations.samples)
            endpoints.insert(s.labels.value("endpoint"));
        QVERIFY(endpoints.contains("/api/v1/movement_health/score"));
        for (const QString &endpoint : endpoints) {
            const QString fault = histogramFault(durations, "kinu_http_request_duration_seconds", {{"endpoint", endpoint}});
            QVERIFY2(fault.isEmpty(), qPrintable(endpoint + ": " + fault));
        }
        // The three answered requests plus the one refused with 401: durations are kept per
        // endpoint, whatever the status.
        QCOMPARE(e.value("kinu_http_request_duration_seconds", "kinu_http_request_duration_seconds_count", {{"endpoint", "/api/v1/movement_health/score"}}), 4.0);
    }

    // The public port does not serve the metrics, and the metrics address serves nothing else.
    void metricsAreNotOnThePublicPort()
    {
        // Asked with a key and without one: both get 404, so the answer does not depend on the
        // key.
        QCOMPARE(get(QStringLiteral("/metrics")).status, 404);
        QCOMPARE(get(QStringLiteral("/metrics"), QByteArray()).status, 404);
        QUrl other = m_service->metricsUrl();
        other.setPath(QStringLiteral("/api/v1/assessments"));
        QCOMPARE(exchange(m_nam, other, apiKey).status, 404);
    }

    // One line per request: method, path without the query, status, bytes, milliseconds and a keyed hash of the
    // user; never the key, the user id or the query.
    void theAccessLogHasALinePerRequestWithoutSecrets()
    {
        // Throws away what earlier tests logged, so that the two lines counted below are this
        // test's.
        takeCaptured();
        const QString user = QStringLiteral("someone@example.org");
        const Answer a = get(QStringLiteral("/api/v1/movement_health/score?user_id=someone%40example.org"));
        QCOMPARE(a.status, 200);
        QCOMPARE(get(QStringLiteral("/healthz"), QByteArray()).status, 200);
        QStringList lines;
        // The macro evaluates the expression again until it holds. takeCaptured() empties the list
        // each time, so += gathers lines that arrive in different rounds.
        QTRY_COMPARE_WITH_TIMEOUT((lines += takeCaptured()).size(), 2, 5000);
        // The id went out percent-encoded (%40) but is hashed here in its decoded form, so the log
        // must hash the decoded id too.
        const QString hash = AccessLog(logUserKey, false).userHash(user);
        QCOMPARE(hash.size(), 16);
        QVERIFY2(lines[0].startsWith(QStringLiteral("GET /api/v1/movement_health/score 200 %1 B ").arg(a.body.size())), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(QStringLiteral(" ms user=") + hash), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("GET /healthz 200 ")) && lines[1].endsWith(QStringLiteral("user=-")), qPrintable(lines[1]));
        for (const QString &line : lines) {
            // "someone" is the part of the id that reads the same encoded and decoded, so this
            // catches both forms.
            QVERIFY(!line.contains(QStringLiteral("someone")));
            QVERIFY(!line.contains(QString::fromLatin1(apiKey)));
            QVERIFY(!line.contains(u'?'));
        }
    }

    void jsonLogsAreOneObjectPerLine_data()
    {
        QTest::addColumn<bool>("access");
        QTest::newRow("access log") << true;
        QTest::newRow("other message") << false;
    }

    void jsonLogsAreOneObjectPerLine()
    {
        QFETCH(bool, access);
        const AccessLog log(logUserKey, true);
        // The other message holds quotes and a line break. Written unescaped, they would break the
        // JSON or add a second line end.
        const QString message = access ? log.message(AccessRecord{"POST", QStringLiteral("/api/v1/assessment_values"), 200, 120, 1.5, QStringLiteral("u1")})
                                       : QStringLiteral("a \"quoted\"\nmessage");
        const QByteArray line = jsonLogLine(QtInfoMsg, access ? "kinu.backend.access" : "kinu.backend.service", message, "2026-01-02T03:04:05.006Z");
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o.value("time").toString(), QStringLiteral("2026-01-02T03:04:05.006Z"));
        QCOMPARE(o.value("level").toString(), QStringLiteral("info"));
        if (!access) {
            QCOMPARE(o.value("message").toString(), message);
            return;
        }
        QCOMPARE(o.value("category").toString(), QStringLiteral("kinu.backend.access"));
        QCOMPARE(o.value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(o.value("path").toString(), QStringLiteral("/api/v1/assessment_values"));
        QCOMPARE(o.value("status").toInt(), 200);
        QCOMPARE(o.value("bytes").toInt(), 120);
        QCOMPARE(o.value("ms").toDouble(), 1.5);
        QCOMPARE(o.value("user").toString(), log.userHash(QStringLiteral("u1")));
        // The record's fields stand directly in the object, so an access line has no "message"
        // text beside them.
        QVERIFY(!o.contains("message"));
    }
};

QTEST_GUILESS_MAIN(TestBackendOperations)
#include "tst_backend_operations.moc"
