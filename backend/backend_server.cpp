/*
 * Serves the HTTP API: it routes requests, checks the API key and the user token, and wraps
 * results in a JSON envelope. Most GET routes pass through api(), which turns a handler's bytes or
 * its exception into the response, while submissions, health checks and media write through a
 * responder. What is computed for a user is kept in the object userAnswers() gives, until a stored
 * submission makes m_users forget that user. Submissions are checked on arrival, queued, and
 * stored as a batch from the event loop. listen() also settles the public URL and rebuilds the
 * content answers with it, so it comes before any serving.
 */
#include "backend_server.h"

#include "api_error.h"
#include "backend_metrics.h"
#include "connection_guard.h"
#include "guarded_tcp_server.h"
#include "kinu_exception.h"
#include "logging.h"
#include "media.h"
#include "scoring.h"
#include "user_assessment_value.h"
#include "workout_generator.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace kinu::backend {

namespace {

using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

// Counted in UTF-16 units, as QString::size() does. The same bound holds for an id in the query
// and for one in a submission's body.
constexpr qsizetype maxUserIdLength = 256;
constexpr qsizetype maxSubmissionObjects = 50;
constexpr qsizetype maxValuesPerObject = 100;

// Goes through QJsonDocument, unlike successEnvelope(), because a message may quote what the
// client sent and then needs escaping.
QByteArray errorEnvelope(const QString &errorMessage)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error_message"), errorMessage}, {QStringLiteral("success"), false}})
        .toJson(QJsonDocument::Compact);
}

// {"result": RESULT, "success": true}, RESULT being compact JSON already: the cached answers are not parsed again.
QByteArray successEnvelope(const QByteArray &result)
{
    // The result is pasted in unchecked, so it has to be a complete JSON value: [1,2] becomes
    // {"result":[1,2],"success":true}, but an empty array of bytes would leave the envelope
    // malformed.
    static const QByteArray head = QByteArrayLiteral("{\"result\":");
    static const QByteArray tail = QByteArrayLiteral(",\"success\":true}");
    QByteArray out;
    out.reserve(head.size() + result.size() + tail.size());
    out += head;
    out += result;
    out += tail;
    return out;
}

// The name goes into the access log and a metric label. Methods not listed share "OTHER", which
// keeps the number of series bounded.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case Method::Get: return QByteArrayLiteral("GET");
    case Method::Head: return QByteArrayLiteral("HEAD");
    case Method::Post: return QByteArrayLiteral("POST");
    case Method::Put: return QByteArrayLiteral("PUT");
    case Method::Delete: return QByteArrayLiteral("DELETE");
    case Method::Patch: return QByteArrayLiteral("PATCH");
    case Method::Options: return QByteArrayLiteral("OPTIONS");
    default: return QByteArrayLiteral("OTHER");
    }
}

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
QByteArray compact(const QJsonArray &a) { return QJsonDocument(a).toJson(QJsonDocument::Compact); }

// An empty list gives the text "[]", which is not a null QByteArray. The per-user caches rely on
// that: they take null to mean "not computed yet".
template<class R>
QByteArray toArray(const QList<R> &records)
{
    QJsonArray a;
    for (const R &r : records)
        a.append(r.toJson());
    return compact(a);
}

// A decimal identifier of up to 64 bits from a path segment or a JSON key: 400 otherwise.
qint64 parseId(const QString &text, const QString &what)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    bool ok = false;
    // The pattern keeps out signs, which toLongLong() would accept, and the empty text. Nineteen
    // digits can still exceed 9223372036854775807; then toLongLong() clears ok and the caller gets
    // the same 400. Leading zeros pass, so "007" is 7.
    const qint64 id = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw badRequest(QStringLiteral("%1 must be a whole number, got \"%2\"").arg(what, text.left(40)));
    return id;
}

QString queryValue(const QHttpServerRequest &request, const QString &key)
{
    return request.query().queryItemValue(key, QUrl::FullyDecoded);
}

// Gives the user id of the query, or throws a 400. It says nothing about whether the request may
// act for that user; userOf() adds that check.
QString requireUserId(const QHttpServerRequest &request)
{
    const QUrlQuery query = request.query();
    if (!query.hasQueryItem(QStringLiteral("user_id")))
        throw badRequest(QStringLiteral("the query parameter user_id is required"));
    // Decoded here rather than by QUrl, which turns bytes that are not UTF-8 into U+FFFD: "%FF" and "%FE" would be
    // one user. What the body could not hold (a NUL, half of a surrogate pair) is refused as it is there.
    const QByteArray bytes = QByteArray::fromPercentEncoding(query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyEncoded).toLatin1());
    // Stateless makes a sequence cut off at the end an error instead of something kept for a next
    // call: "%C3" alone is refused, "%C3%A9" is one character. The decoding happens when the
    // result is converted to QString, so hasError() means something only after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString userId = utf8(bytes);
    if (utf8.hasError())
        throw badRequest(QStringLiteral("user_id must be UTF-8 text"));
    if (userId.contains(QChar(0)))
        throw badRequest(QStringLiteral("user_id must not hold a NUL character"));
    // Trimmed for this test only. The id is returned as sent, so " ann" and "ann" are two users.
    if (userId.trimmed().isEmpty())
        throw badRequest(QStringLiteral("the query parameter user_id is required"));
    if (userId.size() > maxUserIdLength)
        throw badRequest(QStringLiteral("user_id is too long"));
    return userId;
}

UserAssessmentValue toRecord(const StoredValue &v)
{
    return UserAssessmentValue{v.id, v.userId, int(v.kinuUserId), v.partnerId, v.assessmentId, v.value, v.createdAt, v.updatedAt};
}

// Gives the first header of that name in any letter case. A missing header and an empty one look
// the same to the caller.
QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Hashing brings keys of any length to 32 bytes, so sameHash() does the same work whatever key was
// presented.
QByteArray keyHash(const QByteArray &key) { return QCryptographicHash::hash(key, QCryptographicHash::Sha256); }

// Compares two hashes without leaking where they differ.
bool sameHash(const QByteArray &ha, const QByteArray &hb)
{
    // Every differing bit stays set in diff, and the loop has no early exit: returning at the
    // first difference would make the time depend on its position.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < ha.size() && i < hb.size(); ++i)
        diff |= static_cast<unsigned char>(ha.at(i) ^ hb.at(i));
    return diff == 0 && ha.size() == hb.size();
}

// Reads one value of the submission for `entry`: a text, or for a bilateral assessment an object with "left_value"
// (text) and "right_value" (text or null).
QList<NewValue> readValues(const AssessmentEntry &entry, const QJsonValue &json, int partnerId)
{
    const Assessment &a = entry.assessment;
    // Two kinds of refusal: a value of the wrong JSON type is the client's mistake and gives 400,
    // while a text that is not an accepted answer gives a sentence for the user.
    const auto checked = [&](const QJsonValue &v, const QString &where) {
        if (!v.isString())
            throw badRequest(QStringLiteral("%1 of assessment %2 must be a text").arg(where).arg(a.id));
        if (!valueQuality(a, v.toString()))
            throw refused(QStringLiteral("That answer is not one of the choices for \"%1\". Please choose one of them and confirm again.")
                              .arg(a.label));
        return v.toString();
    };
    // Without listed choices there is nothing to check an answer against, except for a
    // "Video-Slider", which goes on to valueQuality(). An assessment with parts takes its answers
    // through those parts.
    if (a.availableAssessmentValues.isEmpty() && a.assessmentType != QLatin1String("Video-Slider"))
        throw refused(a.subAssessments.isEmpty()
                          ? QStringLiteral("\"%1\" cannot be scored at the moment.").arg(a.label)
                          : QStringLiteral("\"%1\" is scored through its parts. Please answer each part instead.").arg(a.label));
    if (!a.isBilateral)
        return {NewValue{partnerId, a.id, QStringLiteral("single"), checked(json, QStringLiteral("the value"))}};
    if (!json.isObject())
        throw badRequest(QStringLiteral("assessment %1 is bilateral: its value must be an object with left_value and right_value").arg(a.id));
    const QJsonObject sides = json.toObject();
    // The left side is required: a missing left_value is undefined, not a text, and checked()
    // throws. The right side may be null or absent, so {"left_value":"3","right_value":null} gives
    // one record, for "left".
    QList<NewValue> out{NewValue{partnerId, a.id, QStringLiteral("left"), checked(sides.value(QLatin1String("left_value")), QStringLiteral("left_value"))}};
    const QJsonValue right = sides.value(QLatin1String("right_value"));
    if (!right.isNull() && !right.isUndefined())
        out.append(NewValue{partnerId, a.id, QStringLiteral("right"), checked(right, QStringLiteral("right_value"))});
    return out;
}

} // namespace

// Derives a record for an assessment made of parts once all its parts have a stored value. The
// record has id 0 and no value of its own, and takes its user and times from the newest part. With
// parts 11 and 12 stored as rows 40 and 45, the times are those of row 45; with part 12 missing,
// nothing is derived.
QList<UserAssessmentValue> completedPrimaries(const Content &content, const QList<StoredValue> &values)
{
    QList<UserAssessmentValue> derived;
    if (values.isEmpty())
        return derived;
    // The pointers lead into `values`, which must stay unchanged while they are in use.
    QHash<qint64, const StoredValue *> latest; // assessment id -> its latest stored value
    for (const StoredValue &v : values) {
        // A reference to the hash's own slot, which operator[] creates as a null pointer for a new
        // id; assigning to it updates the hash. Of rows 7 and 9 for one assessment, 9 remains
        // whichever comes first.
        const StoredValue *&known = latest[v.assessmentId];
        if (!known || v.id > known->id)
            known = &v;
    }
    for (const AssessmentEntry &entry : content.assessments()) {
        const Assessment &primary = entry.assessment;
        // Needed for more than speed: without parts, everyPart would stay true while newest stayed
        // null, and newest is dereferenced below.
        if (primary.subAssessments.isEmpty())
            continue;
        const StoredValue *newest = nullptr;
        bool everyPart = true;
        for (const Assessment &sub : primary.subAssessments) {
            const StoredValue *v = latest.value(sub.id);
            everyPart = everyPart && v;
            if (v && (!newest || v->id > newest->id))
                newest = v;
        }
        if (!everyPart)
            continue;
        derived.append(UserAssessmentValue{0, newest->userId, int(newest->kinuUserId), primary.partnerId, primary.id, std::nullopt,
                                           newest->createdAt, newest->updatedAt});
    }
    return derived;
}

// Lists the stored rows first, then the records derived from them. A reader can tell the derived
// ones by their id 0 and missing value.
QJsonArray storedValuesJson(const Content &content, const QList<StoredValue> &latest)
{
    QJsonArray out;
    for (const StoredValue &v : latest)
        out.append(toRecord(v).toJson());
    for (const UserAssessmentValue &derived : completedPrimaries(content, latest))
        out.append(derived.toJson());
    return out;
}

// The token checker and the access log read m_config, and m_answers reads m_content, rather than
// the parameters, which have been moved from. Members are initialised in the order of their
// declaration, so m_config and m_content must stay declared before the members built from them.
BackendServer::BackendServer(BackendConfig config, Content content, std::unique_ptr<IStorage> storage, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_tokens(m_config.userTokenSecrets), m_accessLog(m_config.logUserKey, m_config.jsonLogs),
      m_content(std::move(content)), m_answers(m_content), m_storage(std::move(storage))
{
    // Requests are compared with these hashes, so the list has to be filled before the first one
    // is served; an accepted key added to m_config later would not be noticed.
    for (const QString &accepted : std::as_const(m_config.apiKeys))
        m_keyHashes << keyHash(accepted.toUtf8());
    addRoutes();
}

BackendServer::~BackendServer() = default;

// Opens the port and hands the socket to the HTTP server, or throws KinuException with the reason.
// With `sharingPort` the port is opened through listenSharingPort() instead of the ordinary
// listen().
void BackendServer::listen(bool sharingPort)
{
    ConnectionLimits limits;
    limits.framing.maxBodyBytes = m_config.maxBodyBytes;
    limits.timeout = m_config.idleTimeout;
    auto tcpServer = std::make_unique<GuardedTcpServer>(limits);
    // Both ways of listening are brought to one form: an empty text means success, anything else
    // is the reason of the failure.
    const QString failure = sharingPort ? tcpServer->listenSharingPort(m_config.address, m_config.port)
                                        : (tcpServer->listen(m_config.address, m_config.port) ? QString() : tcpServer->errorString());
    if (!failure.isEmpty())
        throw KinuException(QStringLiteral("cannot listen on %1:%2: %3").arg(m_config.address.toString()).arg(m_config.port).arg(failure));
    // Read back from the socket, because a configured port of 0 lets the system choose one. url()
    // uses this value, so it is set before the public URL is worked out.
    m_port = tcpServer->serverPort();
    // The callbacks hold their own copy of m_metrics rather than `this`, so they do not depend on
    // the server object when a connection closes late.
    if (m_metrics)
        tcpServer->observeConnections([metrics = m_metrics] { metrics->connectionOpened(); }, [metrics = m_metrics] { metrics->connectionClosed(); });
    // Taken before release() empties the unique_ptr; drain() needs it to stop accepting. Until the
    // release, an exception would still free the socket.
    m_tcpServer = tcpServer.get();
    m_server.bind(tcpServer.release()); // the HTTP server owns it from now on
    m_publicUrl = m_config.publicUrl.isEmpty() ? url() : m_config.publicUrl;
    m_content.resolveMedia(m_publicUrl);
    // The answers made in the constructor came from content whose media was not yet resolved
    // against the public URL, so they are built again. Swapping this with resolveMedia() would
    // bring the old ones back.
    m_answers = ContentAnswers(m_content);
}

// Names the port really bound, and so makes sense only after listen().
QUrl BackendServer::url() const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(m_config.address.toString());
    u.setPort(m_port);
    return u;
}

// Accepts "Authorization: ApiKey KEY", with the scheme in any letter case and the key exactly as
// configured. With no configured keys nothing is accepted.
bool BackendServer::authorised(const QHttpServerRequest &request) const
{
    const QByteArray header = headerValue(request, "authorization").trimmed();
    static const QByteArray scheme = "apikey ";
    // The scheme with its space is 7 characters. "ApiKey " without a key is trimmed to 6 and
    // refused here.
    if (header.size() <= scheme.size() || header.left(scheme.size()).toLower() != scheme)
        return false;
    const QByteArray presented = keyHash(header.mid(scheme.size()).trimmed());
    bool found = false;
    // sameHash() stands on the left of || so that it runs for all keys even after a match; the
    // other way round, the time would tell which key matched.
    for (const QByteArray &accepted : m_keyHashes)
        found = sameHash(presented, accepted) || found;
    return found;
}

// The way for a handler to get its user: 400 for an id that cannot be used, 401 for a token that
// does not admit it. Calling it before userAnswers() keeps refused requests from reaching a user's
// data.
QString BackendServer::userOf(const QHttpServerRequest &request) const
{
    const QString userId = requireUserId(request);
    requireToken(request, userId);
    return userId;
}

// Returns quietly when the request may act for the user and throws 401 otherwise. When tokens are
// not enabled the API key alone decides.
void BackendServer::requireToken(const QHttpServerRequest &request, const QString &userId) const
{
    if (!m_tokens.enabled())
        return;
    const QString refusal = m_tokens.refusal(headerValue(request, "x-kinu-user-token").trimmed(), userId);
    if (!refusal.isEmpty())
        throw unauthorized(refusal);
}

// Notes what the log and the metrics need and starts the clock. The user id is taken as the query
// has it, without requireUserId()'s checks, since a request that is about to be refused is logged
// too.
BackendServer::Arrival BackendServer::arrived(const QHttpServerRequest &request, const QString &endpoint) const
{
    Arrival arrival{methodName(request.method()), request.url().path(), endpoint,
                    request.query().queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), {}};
    arrival.timer.start();
    return arrival;
}

// Closes what arrived() began; each request should reach it once. One reading of the clock serves
// both records: 2500000 ns is 2.5 ms in the log and 0.0025 s in the metrics. The log gets the path
// as sent, the metrics get the route.
void BackendServer::answered(const Arrival &arrival, int status, qint64 bytes)
{
    const qint64 nanoseconds = arrival.timer.nsecsElapsed();
    m_accessLog.write(AccessRecord{arrival.method, arrival.path, status, bytes, double(nanoseconds) / 1e6, arrival.userId});
    if (m_metrics)
        m_metrics->requestAnswered(arrival.method, arrival.endpoint, status, double(nanoseconds) / 1e9);
}

// Runs a handler and makes one response of whatever comes out. The handler is called before this
// returns, which is why the routes may give it lambdas that capture the request by reference.
QHttpServerResponse BackendServer::api(const QHttpServerRequest &request, const QString &endpoint, const std::function<QByteArray()> &handler)
{
    const Arrival arrival = arrived(request, endpoint);
    int status = 200;
    QByteArray body;
    // Bodies over the limit never get here: the connection's guard refuses them from their Content-Length.
    if (!authorised(request)) {
        status = 401;
        body = errorEnvelope(QStringLiteral("missing or unknown API key"));
    } else {
        try {
            // If the handler throws, body is still empty and the matching catch fills it. ApiError
            // is not a std::exception, so without its own catch it would escape from here.
            body = successEnvelope(handler());
        } catch (const ApiError &e) {
            status = e.status;
            body = errorEnvelope(e.message);
        } catch (const KinuException &e) {
            // The details go to the log and the client sees a plain "internal error". A
            // KinuException counts as a database failure in the metrics; other exceptions do not.
            qCWarning(lcBackend) << e.message();
            if (m_metrics)
                m_metrics->databaseFailed();
            status = 500;
            body = errorEnvelope(QStringLiteral("internal error"));
        } catch (const std::exception &e) {
            qCWarning(lcBackend) << e.what();
            status = 500;
            body = errorEnvelope(QStringLiteral("internal error"));
        }
    }
    answered(arrival, status, body.size());
    QHttpServerResponse response(QByteArrayLiteral("application/json"), body, Status(status));
    // Asks a client that keeps its connection alive to drop it after this answer, so that draining
    // comes to an end.
    if (m_draining)
        response.addHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    return response;
}

void BackendServer::health(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // For load balancers and supervisors: no key, and nothing about any user. The database must answer a read
    // within a second, or this process is taken out of rotation rather than left to answer slowly.
    const Arrival arrival = arrived(request, QStringLiteral("/healthz"));
    int status = 200;
    QByteArray body;
    try {
        QElapsedTimer timer;
        timer.start();
        m_storage->ping();
        // Looked at once ping() has returned: 1000 ms still passes, 1001 gives 503.
        if (timer.elapsed() > 1000) {
            status = 503;
            body = errorEnvelope(QStringLiteral("the database answered too slowly"));
        } else {
            body = successEnvelope(compact(QJsonObject{{QStringLiteral("database"), QStringLiteral("reachable")}}));
        }
    } catch (const KinuException &e) {
        qCWarning(lcBackend) << "health check:" << e.message();
        if (m_metrics)
            m_metrics->databaseFailed();
        status = 503;
        body = errorEnvelope(QStringLiteral("the database is not reachable"));
    }
    // HEAD: GET's status and headers, its length included, without the body.
    const bool head = request.method() == Method::Head;
    writeJson(responder, status, body, head);
    // writeJson() was given the whole body to state its length, but for HEAD nothing of it was
    // sent, so the log counts 0 bytes.
    answered(arrival, status, head ? 0 : body.size());
}

// Writes in the order HTTP needs: status line, headers, body. Content-Length comes from the full
// body even with `headOnly`, so a HEAD for a 40-byte answer says 40 and sends none.
void BackendServer::writeJson(QHttpServerResponder &responder, int status, const QByteArray &body, bool headOnly) const
{
    responder.writeStatusLine(Status(status));
    responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    if (m_draining)
        responder.writeHeader("Connection", "close");
    responder.writeBody(headOnly ? QByteArray() : body);
}

// Starts an orderly stop: no new connections, while the open ones may finish. It returns without
// waiting for them; openConnections() tells how many are left.
void BackendServer::drain()
{
    // Set first, so that answers written from here on carry "Connection: close".
    m_draining = true;
    if (m_tcpServer) {
        // Connections the system has accepted are taken first: closing the socket would reset them.
        while (m_tcpServer->waitForNewConnection(0)) {
        }
        m_tcpServer->close();
    }
    // close() above ends listening but leaves accepted connections open, so their guards are told
    // one by one.
    for (ConnectionGuard *guard : findChildren<ConnectionGuard *>())
        guard->drain();
}

// Guards that no longer report a connection are left out, since one can still be among the
// children after its client has gone.
int BackendServer::openConnections() const
{
    int open = 0;
    for (const ConnectionGuard *guard : findChildren<ConnectionGuard *>())
        open += guard->connected() ? 1 : 0;
    return open;
}

void BackendServer::addRoutes()
{
    // Registers a GET route for a member function. The inner lambda copies fn and route, because
    // it outlives this call and its locals.
    const auto get = [this](const char *path, QByteArray (BackendServer::*fn)(const QHttpServerRequest &)) {
        const QString route = QString::fromLatin1(path);
        m_server.route(route, Method::Get, [this, fn, route](const QHttpServerRequest &request) {
            return api(request, route, [&] { return (this->*fn)(request); });
        });
    };
    get("/api/v1/assessments", &BackendServer::assessments);
    // The endpoint given to api() spells "<id>" instead of the id received, so that all ids share
    // one metric series.
    m_server.route(QStringLiteral("/api/v1/assessments/<arg>"), Method::Get, [this](const QString &id, const QHttpServerRequest &request) {
        return api(request, QStringLiteral("/api/v1/assessments/<id>"), [&] { return assessment(id); });
    });
    get("/api/v1/assessment_values", &BackendServer::storedValues);
    // Shares its path with the GET route above and is told apart by method. It takes the responder
    // because its answer is written later, after the batch is stored.
    m_server.route(QStringLiteral("/api/v1/assessment_values"), Method::Post,
                   [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) { submitValues(request, std::move(responder)); });
    get("/api/v1/movement_health/score", &BackendServer::score);
    get("/api/v1/body_segments/user_body_flags", &BackendServer::flags);
    get("/api/v1/body_segments/body_segment_exercises", &BackendServer::bodySegmentExercises);
    get("/api/v1/workout_templates/list", &BackendServer::templates);
    get("/api/v1/workout_templates/generate_workout_from_attributes", &BackendServer::generateFromAttributes);
    m_server.route(QStringLiteral("/api/v1/workout_templates/attributes"), Method::Get, [this](const QHttpServerRequest &request) {
        return api(request, QStringLiteral("/api/v1/workout_templates/attributes"), [&] { return m_answers.attributes(); });
    });
    m_server.route(QStringLiteral("/api/v1/workout_templates/<arg>/generate_workout"), Method::Get, [this](const QString &id, const QHttpServerRequest &request) {
        return api(request, QStringLiteral("/api/v1/workout_templates/<id>/generate_workout"), [&] { return generateWorkout(id, request); });
    });
    m_server.route(QStringLiteral("/api/v1/exercises/equipment"), Method::Get, [this](const QHttpServerRequest &request) {
        return api(request, QStringLiteral("/api/v1/exercises/equipment"), [&] { return m_answers.equipment(); });
    });
    // A QUrl argument takes the rest of the path, slashes included, so files in subfolders match
    // too. serveMedia() writes the answer itself and reports the status and size for the log.
    m_server.route(QStringLiteral("/media/<arg>"), Method::Get | Method::Head,
                   [this](const QUrl &path, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                       const Arrival arrival = arrived(request, QStringLiteral("/media/"));
                       const MediaAnswer media = serveMedia(m_config.mediaDir, path.path(QUrl::FullyDecoded), request, std::move(responder));
                       answered(arrival, media.status, media.bytes);
                   });
    // Load balancers probe with HEAD as often as with GET.
    m_server.route(QStringLiteral("/healthz"), Method::Get | Method::Head,
                   [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) { health(request, std::move(responder)); });
    // Takes whatever no route matched. Under /api/ a caller without a valid key gets 401, the same
    // as for a real endpoint, and learns only with a key that the path does not exist. The fixed
    // label "unmatched" keeps arbitrary paths out of the metrics.
    m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const Arrival arrival = arrived(request, QStringLiteral("unmatched"));
        const bool underApi = request.url().path().startsWith(QLatin1String("/api/"));
        const bool denied = underApi && !authorised(request);
        const QByteArray body = errorEnvelope(denied ? QStringLiteral("missing or unknown API key") : QStringLiteral("no such endpoint"));
        writeJson(responder, denied ? 401 : 404, body);
        answered(arrival, denied ? 401 : 404, body.size());
    });
}

// Computes the report on first use and keeps it with the user's answers, so that score(), flags()
// and bodySegmentExercises() share one calculation. The reference is good only as long as `user`
// is.
const HealthReport &BackendServer::reportOf(UserAnswers &user)
{
    if (!user.report)
        user.report = healthReport(m_content, user.latest);
    return *user.report;
}

QByteArray BackendServer::assessments(const QHttpServerRequest &request)
{
    // With the optional "user_id", "has_user_data" tells whether the user has stored a value of the assessment.
    if (!request.query().hasQueryItem(QStringLiteral("user_id")))
        return m_answers.assessments();
    UserAnswers &user = userAnswers(userOf(request));
    // An optional set, so that a user without any stored value has an empty set that counts as
    // computed, rather than one rebuilt at each request.
    if (!user.done) {
        user.done.emplace();
        for (const StoredValue &v : std::as_const(user.latest))
            user.done->insert(v.assessmentId);
    }
    return m_answers.assessments(*user.done);
}

QByteArray BackendServer::assessment(const QString &id)
{
    const qint64 assessmentId = parseId(id, QStringLiteral("the assessment id"));
    const QByteArray json = m_answers.assessment(assessmentId);
    // A null answer stands for an id the content does not have.
    if (json.isNull())
        throw notFound(QStringLiteral("assessment %1 not found").arg(assessmentId));
    return json;
}

// The pattern of the per-user handlers: admit the user, fetch the kept answers, fill the missing
// one and return it. A later request gets the same bytes until a stored submission has the user
// forgotten.
QByteArray BackendServer::storedValues(const QHttpServerRequest &request)
{
    UserAnswers &user = userAnswers(userOf(request));
    if (user.storedValues.isNull())
        user.storedValues = compact(storedValuesJson(m_content, user.latest));
    return user.storedValues;
}

// A submission that has been checked and waits to be stored, with what is needed to answer it
// afterwards. The client may leave in the meantime: the QPointers then turn null, and
// storeSubmissions() looks at them before it writes.
struct BackendServer::PendingSubmission {
    Arrival arrival;
    QList<Submission> submissions;
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket;
    QPointer<ConnectionGuard> guard;
};

// Checks a submission at once and queues it; the answer is sent by storeSubmissions(). Refusals
// are answered right here and never enter the queue.
void BackendServer::submitValues(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    Arrival arrival = arrived(request, QStringLiteral("/api/v1/assessment_values"));
    // For refusals only, while the responder and arrival are still held here; both are moved into
    // the queue further down.
    const auto answer = [&](int status, const QByteArray &body) {
        writeJson(responder, status, body);
        answered(arrival, status, body.size());
    };
    if (!authorised(request))
        return answer(401, errorEnvelope(QStringLiteral("missing or unknown API key")));
    QList<Submission> submissions;
    try {
        submissions = readSubmissions(request);
    } catch (const ApiError &e) {
        return answer(e.status, errorEnvelope(e.message));
    } catch (const std::exception &e) {
        qCWarning(lcBackend) << e.what();
        return answer(500, errorEnvelope(QStringLiteral("internal error")));
    }
    // The user is named in the body, so what arrived() took from the query is replaced for the
    // log. first() is allowed because readSubmissions() throws on an empty array. With several
    // users in one body, the first is logged.
    arrival.userId = submissions.first().userId;
    // Fetched before the responder is moved away; the guard is looked up from it.
    QTcpSocket *socket = responder.socket();
    ConnectionGuard *guard = ConnectionGuard::of(socket);
    // The answer comes after this handler returns: a request the client sends meanwhile could not be answered in
    // order (clients wait for the answer; one that does not loses its connection after it).
    if (guard)
        guard->beginPartialAnswer();
    m_pendingSubmissions.push_back(PendingSubmission{std::move(arrival), std::move(submissions), std::move(responder), socket, guard});
    // One queued call serves all that gather before it runs: three submissions handled before the
    // event loop gets to it make one batch of three.
    if (!m_storeScheduled) {
        m_storeScheduled = true;
        QMetaObject::invokeMethod(this, &BackendServer::storeSubmissions, Qt::QueuedConnection);
    }
}

// Stores all waiting submissions in one call to the storage, then answers each with its own
// outcome.
void BackendServer::storeSubmissions()
{
    // The flag is cleared and the list emptied before any work, so that a submission arriving
    // later schedules a batch of its own.
    m_storeScheduled = false;
    std::vector<PendingSubmission> batch = std::exchange(m_pendingSubmissions, {});
    QList<QList<Submission>> requests;
    for (const PendingSubmission &pending : batch)
        requests.append(pending.submissions);
    QList<BatchOutcome> outcomes;
    bool committed = true;
    try {
        // The outcomes are matched to the requests by position below, so there must be one per
        // request, in the same order.
        outcomes = m_storage->storeSubmissionBatch(requests);
    } catch (const KinuException &e) {
        qCWarning(lcBackend) << e.message();
        if (m_metrics)
            m_metrics->databaseFailed();
        // When the call itself throws, all requests get a failed outcome made here. The flag keeps
        // that to one log line and one counted error: a lost batch of three counts once, while a
        // single failure inside a stored batch is counted in the loop below.
        committed = false;
        for (qsizetype i = 0; i < requests.size(); ++i)
            outcomes.append(BatchOutcome{{}, e.message()});
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        PendingSubmission &pending = batch[i];
        const BatchOutcome &outcome = outcomes.at(qsizetype(i));
        if (outcome.failure.isEmpty()) {
            // Before the answer goes out, so that a client reading its score straight afterwards
            // gets one computed with the new values. It is done for a client that has left as
            // well, since its values are stored.
            for (const Submission &submission : std::as_const(pending.submissions))
                m_users.forget(submission.userId);
            // Counts the objects of the body, not requests: one POST with three objects adds 3.
            if (m_metrics)
                m_metrics->submissionsStored(pending.submissions.size());
        } else if (committed) {
            qCWarning(lcBackend) << outcome.failure;
            if (m_metrics)
                m_metrics->databaseFailed();
        }
        const int status = outcome.failure.isEmpty() ? 200 : 500;
        QByteArray body;
        if (outcome.failure.isEmpty()) {
            QJsonArray out;
            for (const StoredValue &v : outcome.stored)
                out.append(toRecord(v).toJson());
            body = successEnvelope(compact(out));
        } else {
            body = errorEnvelope(QStringLiteral("internal error"));
        }
        // Logged before the socket is looked at, so a request whose client has left still gets its
        // line.
        answered(pending.arrival, status, body.size());
        if (!pending.socket)
            continue; // the client left before its answer
        writeJson(pending.responder, status, body);
        // Ends what beginPartialAnswer() began in submitValues(), and so has to follow the writing
        // of the answer.
        if (pending.guard)
            pending.guard->endPartialAnswer();
    }
}

// Reads the whole body or throws at the first thing wrong, before anything is stored: one bad
// value refuses all objects of the request. What it returns holds at least one submission.
QList<Submission> BackendServer::readSubmissions(const QHttpServerRequest &request) const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body(), &error);
    if (error.error != QJsonParseError::NoError)
        throw badRequest(QStringLiteral("the body is not JSON: %1").arg(error.errorString()));
    if (!doc.isArray() || doc.array().isEmpty())
        throw badRequest(QStringLiteral("the body must be a JSON array of objects with user_id and assessment_values"));
    const QJsonArray items = doc.array();
    if (items.size() > maxSubmissionObjects)
        throw refused(QStringLiteral("Too many answers were sent at once. Please send at most %1 at a time.").arg(maxSubmissionObjects));

    QList<Submission> submissions;
    // Each different user is checked once per request: fifty objects for one user cost one token
    // check, while a second user in the body needs to be admitted as well.
    QSet<QString> checkedUsers; // whose token has admitted them
    for (const QJsonValue &item : items) {
        if (!item.isObject())
            throw badRequest(QStringLiteral("every element of the body must be an object"));
        const QJsonObject object = item.toObject();
        const QJsonValue userId = object.value(QLatin1String("user_id"));
        if (!userId.isString() || userId.toString().trimmed().isEmpty())
            throw badRequest(QStringLiteral("user_id must be a non-empty text"));
        // Answered as a sentence rather than a 400, because the user can act on it by contacting
        // support.
        if (userId.toString().size() > maxUserIdLength)
            throw refused(QStringLiteral("Your answers could not be saved: your account's user id is too long. Please contact support."));
        // A NUL or half of a surrogate pair would be stored, but no text could find the row again.
        if (userId.toString().contains(QChar(0)) || !userId.toString().isValidUtf16())
            throw refused(QStringLiteral("Your answers could not be saved: your account's user id holds characters that cannot be stored. Please contact support."));
        // Before the values are looked at: a request that may not write for this user learns nothing more.
        if (!checkedUsers.contains(userId.toString())) {
            requireToken(request, userId.toString());
            checkedUsers.insert(userId.toString());
        }
        const QJsonValue values = object.value(QLatin1String("assessment_values"));
        if (!values.isObject() || values.toObject().isEmpty())
            throw badRequest(QStringLiteral("assessment_values must be an object mapping assessment ids to values"));
        // Counts assessments, not records: a bilateral one can add two, so 100 entries may become
        // 200 records.
        if (values.toObject().size() > maxValuesPerObject)
            throw refused(QStringLiteral("Too many answers were sent at once. Please send at most %1 at a time.").arg(maxValuesPerObject));
        Submission submission{userId.toString(), {}};
        const QJsonObject map = values.toObject();
        QSet<qint64> given; // "1" and "01" are two keys of the object but one assessment
        for (auto it = map.begin(); it != map.end(); ++it) {
            const qint64 id = parseId(it.key(), QStringLiteral("an assessment id"));
            if (given.contains(id))
                throw badRequest(QStringLiteral("assessment %1 is given twice in one object of assessment_values").arg(id));
            given.insert(id);
            const AssessmentEntry *entry = m_content.assessment(id);
            if (!entry)
                throw refused(QStringLiteral("This assessment is not available any more."));
            // Adds one record or two. The partner id comes from the content, never from the
            // request.
            submission.values += readValues(*entry, it.value(), entry->assessment.partnerId);
        }
        submissions.append(submission);
    }
    return submissions;
}

// The score is kept as finished JSON, so a repeated request neither computes nor serialises it
// again.
QByteArray BackendServer::score(const QHttpServerRequest &request)
{
    UserAnswers &user = userAnswers(userOf(request));
    if (user.score.isNull())
        user.score = compact(QJsonObject{{QLatin1String(movementHealthScoreKey), reportOf(user).score}});
    return user.score;
}

QByteArray BackendServer::flags(const QHttpServerRequest &request)
{
    UserAnswers &user = userAnswers(userOf(request));
    if (user.flags.isNull())
        user.flags = toArray(reportOf(user).flags);
    return user.flags;
}

QByteArray BackendServer::bodySegmentExercises(const QHttpServerRequest &request)
{
    // The user is admitted before the other parameter is read, so a request without a valid token
    // gets 401 even if its flag is wrong too.
    const QString userId = userOf(request);
    bool exclude = false;
    if (request.query().hasQueryItem(QStringLiteral("exclude_all_equipment"))) {
        const QString flag = queryValue(request, QStringLiteral("exclude_all_equipment")).toLower();
        // Any letter case passes, since the text was lowered above. A missing parameter means
        // false, but one that is present and empty gives 400.
        if (flag == QLatin1String("true") || flag == QLatin1String("1"))
            exclude = true;
        else if (flag != QLatin1String("false") && flag != QLatin1String("0"))
            throw badRequest(QStringLiteral("exclude_all_equipment must be true or false"));
    }
    UserAnswers &user = userAnswers(userId);
    // Two kept answers, one for each value of the flag: slot 1 without equipment, slot 0
    // otherwise. It is a reference, so assigning to it fills the cache.
    QByteArray &answer = user.prescriptions[exclude ? 1 : 0];
    if (answer.isNull())
        answer = toArray(prescriptions(m_content, reportOf(user), exclude));
    return answer;
}

QByteArray BackendServer::templates(const QHttpServerRequest &request)
{
    // "tags": one tag, or several separated by commas; a template matches when it carries one of them.
    QStringList wanted;
    // The parts are trimmed, so "hip, knee" asks for "hip" and "knee". Without the parameter the
    // list stays empty. No user is needed, as the templates are the same for everyone.
    if (request.query().hasQueryItem(QStringLiteral("tags")))
        for (const QString &t : queryValue(request, QStringLiteral("tags")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            wanted << t.trimmed();
    return m_answers.templates(wanted);
}

namespace {
// Stores a generated workout and returns it under the id the storage gave. Creation and update
// time are one reading of the clock. `templateId` is empty for a workout made from attributes.
Workout stored(IStorage &storage, const QString &userId, std::optional<qint64> templateId, const WorkoutTemplateBody &body, int partnerId)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 id = storage.storeWorkout(userId, templateId, QJsonDocument(body.toJson()).toJson(QJsonDocument::Compact));
    return Workout{id, body, partnerId, now, now};
}
} // namespace

QByteArray BackendServer::generateWorkout(const QString &id, const QHttpServerRequest &request)
{
    // The checks run in this order: a malformed template id gives 400, then the user must be
    // admitted, and only then does an unknown template give 404.
    const qint64 templateId = parseId(id, QStringLiteral("the template id"));
    const QString userId = userOf(request);
    const TemplateEntry *entry = m_content.workoutTemplate(templateId);
    if (!entry)
        throw notFound(QStringLiteral("workout template %1 not found").arg(templateId));
    return compact(stored(*m_storage, userId, templateId, workoutFromTemplate(m_content, *entry), m_content.partnerId()).toJson());
}

QByteArray BackendServer::generateFromAttributes(const QHttpServerRequest &request)
{
    WorkoutRequest ask;
    ask.userId = userOf(request);
    // At most nine digits, so that the id fits an int: 999999999 is below 2147483647.
    static const QRegularExpression equipmentKey(QStringLiteral("^available_equipment\\[([0-9]{1,9})\\]$"));
    const TemplateAttributes &attributes = m_content.attributes();
    // Goes through all the items rather than asking for known names, because the equipment keys
    // hold their ids. Of a repeated duration the last one counts, equipment adds up, and names not
    // handled here, such as user_id, are passed over.
    for (const auto &[key, value] : request.query().queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("duration")) {
            bool ok = false;
            ask.durationMinutes = value.toInt(&ok);
            if (!ok || ask.durationMinutes < 5 || ask.durationMinutes > 120)
                throw badRequest(QStringLiteral("duration must be a whole number of minutes from 5 to 120"));
        } else if (key == QLatin1String("area_of_body")) {
            if (!attributes.areaOfBody.contains(value))
                throw badRequest(QStringLiteral("area_of_body must be one of: %1").arg(attributes.areaOfBody.join(QStringLiteral(", "))));
            ask.areaOfBody = value;
        } else if (key == QLatin1String("modality")) {
            if (!attributes.modality.contains(value))
                throw badRequest(QStringLiteral("modality must be one of: %1").arg(attributes.modality.join(QStringLiteral(", "))));
            ask.modality = value;
        } else if (const QRegularExpressionMatch m = equipmentKey.match(key); m.hasMatch()) {
            const int id = m.captured(1).toInt();
            // The id is sent twice and both must agree: available_equipment[7]=7 is accepted,
            // available_equipment[7]=8 is refused. They are compared as numbers, so "07" is 7 as
            // well.
            if (parseId(value, QStringLiteral("available equipment")) != id)
                throw badRequest(QStringLiteral("%1 must hold its own id").arg(key));
            const auto &all = m_content.equipment();
            if (std::none_of(all.cbegin(), all.cend(), [id](const Equipment &e) { return e.id == id; }))
                throw badRequest(QStringLiteral("unknown equipment %1").arg(id));
            ask.availableEquipment.insert(id);
        } else if (key.startsWith(QLatin1String("available_equipment"))) {
            // Catches forms the pattern did not match, such as available_equipment=7. Passing over
            // them would give a workout that takes no account of the equipment named.
            throw badRequest(QStringLiteral("equipment is given as available_equipment[ID]=ID"));
        }
    }
    return compact(stored(*m_storage, ask.userId, std::nullopt, workoutFromAttributes(m_content, ask), m_content.partnerId()).toJson());
}

} // namespace kinu::backend
