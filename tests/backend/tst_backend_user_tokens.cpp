// Per-user tokens: with --user-token-secret every endpoint that reads or writes a user's data needs an
// X-Kinu-User-Token for that user, checked against the real HTTP server on SQLite and on PostgreSQL (the private
// cluster of the CTest fixture "postgres"). Tokens are made with libjwt, as the host's backend would make them.
#include "backend_server.h"
#include "storage.h"
#include "user_token_verifier.h"
#include "user_tokens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace kinu::backend;
using kinu::backend::test::inAnHour;
using kinu::backend::test::makeToken;
using kinu::backend::test::signedClaims;

namespace {

// Configured in each server and sent by send() unless a test passes another key, so a 401 in the
// token tests comes from the user token and not from the key.
const QByteArray apiKey = "token-test-key";
// Two secrets configured at once, as while rotating; a third the server never heard of.
const QByteArray currentSecret = "current-secret-of-the-token-signer-0123456789";
// Second in the list the servers are given. aRetiredSecretIsRefusedOnceRotationIsOver builds a
// verifier without it to show the state after rotation.
const QByteArray previousSecret = "previous-secret-of-the-token-signer-987654321";
// Signs tokens whose user and expiry are right, so the signature is the only ground for refusing
// them.
const QByteArray unknownSecret = "a-secret-this-backend-was-never-given-at-all";

// What send() makes of one reply. The status stays 0 when no HTTP answer came, and json is an
// empty object when the body does not parse as one. The raw body is kept for failure messages.
struct Answer {
    int status = 0;
    QJsonObject json;
    QByteArray body;
};

// An endpoint that reads or writes one user's data; "{user}" and "{template}" are filled in per request.
struct UserEndpoint {
    const char *name;
    QByteArray method;
    QString path;
    QString body; // empty for a GET
    // Whether a successful call leaves something stored for the user. The HTTP method does not
    // tell: both workout endpoints are GETs, yet they store the workout they generate.
    bool writes;
};

// The table that data rows refer to by index. It is built once and then stays the same, so an
// index put into a row by a _data() function names the same endpoint when the test fetches it.
const QList<UserEndpoint> &userEndpoints()
{
    // The user stands in the query of each GET but only in the body of the submission, which is
    // why call() fills in both texts.
    static const QList<UserEndpoint> endpoints{
        {"assessments list", "GET", "/api/v1/assessments?user_id={user}", {}, false},
        {"stored values", "GET", "/api/v1/assessment_values?user_id={user}", {}, false},
        {"submission", "POST", "/api/v1/assessment_values",
         "[{\"user_id\":\"{user}\",\"assessment_values\":{\"2\":{\"left_value\":\"0.4\",\"right_value\":\"0.6\"}}}]", true},
        {"score", "GET", "/api/v1/movement_health/score?user_id={user}", {}, false},
        {"flags", "GET", "/api/v1/body_segments/user_body_flags?user_id={user}", {}, false},
        {"prescriptions", "GET", "/api/v1/body_segments/body_segment_exercises?user_id={user}&exclude_all_equipment=false", {}, false},
        {"workout from a template", "GET", "/api/v1/workout_templates/{template}/generate_workout?user_id={user}", {}, true},
        {"workout from attributes", "GET", "/api/v1/workout_templates/generate_workout_from_attributes?user_id={user}&duration=20", {}, true},
    };
    return endpoints;
}

// How a token presented for `user` is made wrong.
enum class Fault { Missing, Forged, TamperedSignature, Expired, WrongSubject, WrongSecret, AlgNone, OtherAlgorithm, Truncated, Oversized, NotAJwt, NoExpiry };

// Starts from a token that would be accepted for the user and spoils one property of it, so that a
// refusal can be put down to that property. The secret, user and expiry stay right wherever the
// fault does not concern them.
QByteArray faultyToken(Fault fault, const QString &user)
{
    const QByteArray valid = makeToken(currentSecret, user, inAnHour());
    switch (fault) {
    // A null array, which send() takes as "leave the header out".
    case Fault::Missing:
        return {};
    case Fault::Forged: {
        // The user's claims with the signature of another user's genuine token.
        const QByteArray other = makeToken(currentSecret, user + QStringLiteral("-other"), inAnHour());
        // The signature follows the last dot. left() stops before that dot and mid() starts at it,
        // so exactly one dot joins the halves: "h.p.s" and "h.q.t" give "h.p.t".
        return valid.left(valid.lastIndexOf('.')) + other.mid(other.lastIndexOf('.'));
    }
    case Fault::TamperedSignature: {
        QByteArray t = valid;
        // The third character of the signature, swapped for one that surely differs. A character
        // in the middle carries six bits of the signature, while the last one may hold unused
        // bits, and changing those could decode to the same bytes.
        t[t.lastIndexOf('.') + 3] = t.at(t.lastIndexOf('.') + 3) == 'A' ? 'B' : 'A';
        return t;
    }
    case Fault::Expired:
        // An hour back, far more than the few seconds of clock skew the verifier allows.
        return makeToken(currentSecret, user, QDateTime::currentSecsSinceEpoch() - 3600);
    case Fault::WrongSubject:
        // The signature is good here. Only the comparison of "sub" with the user in the request
        // can refuse this token.
        return makeToken(currentSecret, user + QStringLiteral("x"), inAnHour());
    case Fault::WrongSecret:
        return makeToken(unknownSecret, user, inAnHour());
    case Fault::AlgNone:
        // Unsigned, hence the empty secret. User and expiry are right, so accepting the algorithm
        // the token's own header names would let it in.
        return makeToken({}, user, inAnHour(), JWT_ALG_NONE);
    case Fault::OtherAlgorithm:
        // Signed with a configured secret, so it must be refused for its algorithm alone.
        return makeToken(currentSecret, user, inAnHour(), JWT_ALG_HS512);
    case Fault::Truncated:
        // The ten characters come off the signature; header and claims stay whole and readable.
        return valid.left(valid.size() - 10);
    case Fault::Oversized:
        // Sized from the verifier's own limit and not from a number written here, so the case
        // keeps up when the limit changes.
        return makeToken(currentSecret, user, inAnHour(), JWT_ALG_HS256, UserTokenVerifier::maxTokenBytes);
    case Fault::NotAJwt:
        return "not-a-token";
    case Fault::NoExpiry:
        // Without "exp" the token would hold for ever, so a good signature and the right user must
        // not be enough.
        return makeToken(currentSecret, user, std::nullopt);
    }
    // Each enumerator returns above. Only an int cast to Fault from outside the list gets here,
    // and it would then act like Missing.
    return {};
}

} // namespace

// Runs one server per engine in this thread and talks to it over HTTP through send() and call(),
// then looks into the database with storedFor() to see what was really written. The later tests
// leave HTTP out and ask a UserTokenVerifier directly, mostly with a clock of their own, because
// exact expiry limits cannot be hit with real time.
class TestBackendUserTokens : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The value is what openStorage() and the server's configuration take: a file path for SQLite,
    // a connection URL for PostgreSQL.
    QHash<QString, QString> m_databases; // by engine
    // An engine without an entry has its data rows skipped. send() uses the entry unchecked, so a
    // test must ask contains() first unless the engine is "sqlite", which is present once
    // initTestCase() has passed.
    QHash<QString, std::shared_ptr<BackendServer>> m_servers;
    QNetworkAccessManager m_nam;
    // Read from the SQLite server and used for both engines, which works because both servers load
    // the same seed content.
    QString m_templateId;

    // Sends one request and waits for its answer. A null token or an empty key leaves the matching
    // header out, which is how the tests ask without one.
    Answer send(const QString &engine, const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
                const QByteArray &token, const QByteArray &key = apiKey)
    {
        QNetworkRequest request(QUrl(m_servers.value(engine)->url().toString() + pathAndQuery));
        if (!key.isEmpty())
            request.setRawHeader("authorization", "Apikey " + key);
        // Asks for null, not for empty: an empty but non-null token is still a token to present,
        // while Fault::Missing must send no header.
        if (!token.isNull())
            request.setRawHeader("X-Kinu-User-Token", token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        // The spy exists before the reply is checked, so the signal cannot slip through in
        // between. wait() runs this thread's event loop, in which the server answers too. After 15
        // seconds it simply returns, and the caller's check then fails on status 0.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(15000);
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        a.json = QJsonDocument::fromJson(a.body).object();
        reply->deleteLater();
        return a;
    }

    // Performs an endpoint's request for a user. It needs m_templateId, so it works only after
    // initTestCase() has read the template list.
    Answer call(const QString &engine, const UserEndpoint &endpoint, const QString &user, const QByteArray &token)
    {
        const auto fill = [&](QString text) {
            // The user is percent-encoded for the URL but goes into the JSON body unencoded. The
            // lambda takes its text by value because replace() changes the string in place and the
            // table must keep its placeholders.
            return text.replace(QStringLiteral("{user}"), QString::fromLatin1(QUrl::toPercentEncoding(user)))
                .replace(QStringLiteral("{template}"), m_templateId);
        };
        const QByteArray body = endpoint.body.isEmpty() ? QByteArray() : QString(endpoint.body).replace(QStringLiteral("{user}"), user).toUtf8();
        return send(engine, endpoint.method, fill(endpoint.path), body, token);
    }

    // Opens a storage of its own for each call, so it sees what is in the database and not what
    // the server may hold in memory.
    UserData storedFor(const QString &engine, const QString &user) { return openStorage(m_databases.value(engine))->userData(user); }

    // Adds the first column, so each row must stream the engine before its other values.
    static void addEngineColumn()
    {
        QTest::addColumn<QString>("engine");
    }

private slots:
    // The order matters: the databases are gathered first, then each gets a server, and only then
    // can send() fetch the template id.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_databases.insert(QStringLiteral("sqlite"), m_dir.filePath(QStringLiteral("tokens.sqlite")));
        // Unset, the PostgreSQL rows are skipped. Set but unreadable, the whole run fails, so a
        // cluster that did not start is not mistaken for one that was never asked for.
        const QString urlFile = qEnvironmentVariable("KINU_TEST_POSTGRES_URL_FILE");
        if (!urlFile.isEmpty()) {
            QFile f(urlFile);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(urlFile + QStringLiteral(": the fixture's cluster did not start")));
            // Trimmed because a line break at the end of the file would become part of the URL.
            m_databases.insert(QStringLiteral("postgresql"), QString::fromUtf8(f.readAll()).trimmed());
        }
        for (auto it = m_databases.cbegin(); it != m_databases.cend(); ++it) {
            BackendConfig config;
            // The system picks a free port, so both servers can listen side by side; send() takes
            // the real address from url().
            config.port = 0;
            config.database = it.value();
            config.apiKeys = {QString::fromLatin1(apiKey)};
            config.mediaDir = m_dir.path();
            config.userTokenSecrets = {currentSecret, previousSecret};
            auto server = std::make_shared<BackendServer>(config, Content::load(QStringLiteral(":/seed")), openStorage(config.database));
            server->listen();
            m_servers.insert(it.key(), server);
        }
        // Sent without a token: the template list is content and needs only the API key.
        const Answer templates = send(QStringLiteral("sqlite"), "GET", QStringLiteral("/api/v1/workout_templates/list"), {}, {});
        QCOMPARE(templates.status, 200);
        // first() needs a non-empty array, so the seed must hold at least one template.
        m_templateId = QString::number(templates.json.value("result").toArray().first()["id"].toInteger());
    }

    // Lets go of the servers before m_dir is destroyed and removes the directory with the SQLite
    // file.
    void cleanupTestCase() { m_servers.clear(); }

    // Every faulty token, on every per-user endpoint: 401 with the error envelope, and nothing stored for the user.
    void aFaultyTokenIsRefusedAndNothingIsStored_data()
    {
        addEngineColumn();
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<int>("fault");
        const QList<QPair<const char *, Fault>> faults{
            {"missing", Fault::Missing},         {"forged", Fault::Forged},           {"tampered signature", Fault::TamperedSignature},
            {"expired", Fault::Expired},         {"wrong sub", Fault::WrongSubject},  {"wrong secret", Fault::WrongSecret},
            {"alg none", Fault::AlgNone},        {"HS512", Fault::OtherAlgorithm},    {"truncated", Fault::Truncated},
            {"oversized", Fault::Oversized},     {"not a JWT", Fault::NotAJwt},       {"no exp", Fault::NoExpiry},
        };
        // Rows are made for both engines even without a cluster, so the missing half shows up as
        // skipped. That is 2 engines × 8 endpoints × 12 faults = 192 rows.
        for (const char *engine : {"sqlite", "postgresql"})
            for (int e = 0; e < userEndpoints().size(); ++e)
                for (const auto &[name, fault] : faults)
                    QTest::addRow("%s, %s, %s", engine, userEndpoints().at(e).name, name) << QString::fromLatin1(engine) << e << int(fault);
    }

    void aFaultyTokenIsRefusedAndNothingIsStored()
    {
        QFETCH(QString, engine);
        QFETCH(int, endpoint);
        QFETCH(int, fault);
        if (!m_servers.contains(engine))
            QSKIP("no PostgreSQL cluster: run through ctest, whose fixture \"postgres\" starts one");
        // A new user for each row: data left in the database by other rows or earlier runs cannot
        // be taken for this row's.
        const QString user = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const Answer a = call(engine, userEndpoints().at(endpoint), user, faultyToken(Fault(fault), user));
        QVERIFY2(a.status == 401, a.body.constData());
        QCOMPARE(a.json.value("success"), QJsonValue(false));
        QVERIFY(!a.json.value("error_message").toString().isEmpty());
        QVERIFY(!a.json.contains("result"));
        // The status alone would not show a write made before the refusal. The user must not even
        // be known, let alone have values or workouts.
        const UserData stored = storedFor(engine, user);
        QVERIFY(!stored.known);
        QVERIFY(stored.values.isEmpty());
        QVERIFY(stored.workouts.isEmpty());
    }

    // A token signed with either configured secret admits its user on every endpoint; what writes is stored.
    void aValidTokenIsAcceptedWithEitherSecret_data()
    {
        addEngineColumn();
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<QByteArray>("secret");
        // 2 engines × 8 endpoints × 2 secrets = 32 rows.
        for (const char *engine : {"sqlite", "postgresql"})
            for (int e = 0; e < userEndpoints().size(); ++e) {
                QTest::addRow("%s, %s, current secret", engine, userEndpoints().at(e).name) << QString::fromLatin1(engine) << e << currentSecret;
                QTest::addRow("%s, %s, previous secret", engine, userEndpoints().at(e).name) << QString::fromLatin1(engine) << e << previousSecret;
            }
    }

    void aValidTokenIsAcceptedWithEitherSecret()
    {
        QFETCH(QString, engine);
        QFETCH(int, endpoint);
        QFETCH(QByteArray, secret);
        if (!m_servers.contains(engine))
            QSKIP("no PostgreSQL cluster: run through ctest, whose fixture \"postgres\" starts one");
        const QString user = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const UserEndpoint &e = userEndpoints().at(endpoint);
        const Answer a = call(engine, e, user, makeToken(secret, user, inAnHour()));
        QVERIFY2(a.status == 200 && a.json.value("success").toBool(), a.body.left(300).constData());
        const UserData stored = storedFor(engine, user);
        // Checked both ways: a writing endpoint must make the user known, and a reading one must
        // not create the user by asking.
        QCOMPARE(stored.known, e.writes);
        // A submission fills values and a generated workout fills workouts, so the sum covers both
        // kinds. For a read it is 0 + 0, and the comparison gives false.
        QCOMPARE(stored.values.size() + stored.workouts.size() > 0, e.writes);
    }

    // A submission of several objects is admitted only when every one is the token's user: one stranger refuses all.
    void aSubmissionForAnotherUserAmongOthersIsRefusedWhole()
    {
        const QString user = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The token's own user comes first and the stranger second, so storing objects one by one
        // while checking them would leave the first behind. That is why both users must be unknown
        // afterwards.
        const QString body = QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"1\":\"2\"}},{\"user_id\":\"%2\",\"assessment_values\":{\"1\":\"2\"}}]").arg(user, stranger);
        const Answer a = send(QStringLiteral("sqlite"), "POST", QStringLiteral("/api/v1/assessment_values"), body.toUtf8(), makeToken(currentSecret, user, inAnHour()));
        QCOMPARE(a.status, 401);
        QCOMPARE(a.json.value("error_message").toString(), QStringLiteral("the user token is for another user"));
        QVERIFY(!storedFor(QStringLiteral("sqlite"), user).known);
        QVERIFY(!storedFor(QStringLiteral("sqlite"), stranger).known);
    }

    // Content is the same for everyone: the API key alone still opens it, and the key is still checked first.
    void contentNeedsTheApiKeyOnly_data()
    {
        QTest::addColumn<QString>("path");
        // The assessments path is also in userEndpoints(), there with a user_id. Without one it
        // gives content only and asks for no token.
        for (const char *path : {"/api/v1/assessments", "/api/v1/assessments/1", "/api/v1/workout_templates/list", "/api/v1/workout_templates/attributes",
                                 "/api/v1/exercises/equipment"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void contentNeedsTheApiKeyOnly()
    {
        QFETCH(QString, path);
        const Answer open = send(QStringLiteral("sqlite"), "GET", path, {}, {});
        QVERIFY2(open.status == 200, open.body.left(200).constData());
        // A valid user token without the API key: the token does not stand in for the key, and the
        // message shows that the key was what failed.
        const Answer keyless = send(QStringLiteral("sqlite"), "GET", path, {}, makeToken(currentSecret, QStringLiteral("u"), inAnHour()), QByteArray());
        QCOMPARE(keyless.status, 401);
        QCOMPARE(keyless.json.value("error_message").toString(), QStringLiteral("missing or unknown API key"));
    }

    // The verifier's clock is the test's: expiry and "not before" with the few seconds of skew allowed, and a
    // secret that is no longer configured once rotation is over.
    void theVerifierAllowsAFewSecondsOfSkew_data()
    {
        QTest::addColumn<qint64>("expiresIn");
        QTest::addColumn<bool>("accepted");
        // The limit itself is refused: a token counts until its expiry plus the skew, so one
        // second less than the skew passes and exactly the skew does not. The rows follow the
        // constant if it changes.
        const qint64 skew = UserTokenVerifier::clockSkewSeconds;
        // QTest checks each value's type against its column, so plain int literals need the cast
        // to qint64.
        QTest::newRow("an hour ahead") << qint64(3600) << true;
        QTest::newRow("just passed") << qint64(-1) << true;
        QTest::newRow("passed within the skew") << -(skew - 1) << true;
        QTest::newRow("passed by the skew") << -skew << false;
        QTest::newRow("passed long ago") << qint64(-86400) << false;
    }

    void theVerifierAllowsAFewSecondsOfSkew()
    {
        QFETCH(qint64, expiresIn);
        QFETCH(bool, accepted);
        // A fixed moment handed to the verifier as its clock, so the one-second differences in the
        // rows do not depend on how fast the test runs.
        const qint64 now = 1'900'000'000;
        const UserTokenVerifier verifier({currentSecret}, [&] { return now; });
        const QString refusal = verifier.refusal(makeToken(currentSecret, QStringLiteral("u"), now + expiresIn), QStringLiteral("u"));
        // An empty refusal means the token is accepted.
        QCOMPARE(refusal.isEmpty(), accepted);
    }

    // Claims of any JSON kind and at the ends of the 64-bit range, in a token with a good signature. "exp" and "nbf"
    // are NumericDates: any JSON number, fractions included; a present claim of another type makes the token not
    // valid; times far beyond any clock compare without overflowing (the largest "exp" was found by fuzzing: an
    // overflow when the skew was added to it).
    void claimsOfEveryKindAreReadSafely_data()
    {
        QTest::addColumn<QByteArray>("claims"); // the whole payload, with NOW standing for the verifier's clock
        QTest::addColumn<QString>("refusal");
        const QString expired = QStringLiteral("the user token has expired");
        const QString notValid = QStringLiteral("the user token is not valid");
        QTest::newRow("exp integer ahead") << QByteArray(R"({"sub":"u","exp":NOW+600})") << QString();
        QTest::newRow("exp integer passed") << QByteArray(R"({"sub":"u","exp":NOW-600})") << expired;
        QTest::newRow("exp fractional ahead") << QByteArray(R"({"sub":"u","exp":NOW+600.5})") << QString();
        QTest::newRow("exp with a zero fraction") << QByteArray(R"({"sub":"u","exp":NOW+600.0})") << QString();
        // The rows 5.5 seconds away, here and for "nbf" below, lie just outside the skew and so
        // rely on clockSkewSeconds staying small.
        QTest::newRow("exp fractional passed") << QByteArray(R"({"sub":"u","exp":NOW-5.5})") << expired;
        // Written out without NOW: 3600.5 seconds after the clock of 1900000000 in the test, and
        // to be changed together with it.
        QTest::newRow("exp not whole") << QByteArray(R"({"sub":"u","exp":1900003600.5})") << QString();
        QTest::newRow("exp in exponent form") << QByteArray(R"({"sub":"u","exp":1e10})") << QString();
        // NOW is replaced inside the quotes too, giving "1900000600": the right digits, but as
        // text.
        QTest::newRow("exp text") << QByteArray(R"({"sub":"u","exp":"NOW+600"})") << notValid;
        QTest::newRow("exp as a date text") << QByteArray(R"({"sub":"u","exp":"2030-01-01"})") << notValid;
        QTest::newRow("exp bool") << QByteArray(R"({"sub":"u","exp":true})") << notValid;
        QTest::newRow("exp null") << QByteArray(R"({"sub":"u","exp":null})") << notValid;
        QTest::newRow("exp missing") << QByteArray(R"({"sub":"u"})") << notValid;
        QTest::newRow("exp at its largest") << QByteArray(R"({"sub":"u","exp":9223372036854775807})") << QString();
        QTest::newRow("exp near 2^63") << QByteArray(R"({"sub":"u","exp":9223372036854775806})") << QString();
        // More than a signed 64-bit integer can hold (about 9.2e18), so it has to be compared
        // without being converted to one. It is still a number far ahead and is accepted.
        QTest::newRow("exp beyond 2^63") << QByteArray(R"({"sub":"u","exp":1.8e19})") << QString();
        // Also too large, but written as an integer, and here the token is refused as a whole,
        // unlike the exponent form above.
        QTest::newRow("exp beyond 64 bits") << QByteArray(R"({"sub":"u","exp":99999999999999999999})") << notValid;
        // Nothing can be subtracted from the smallest value without overflowing, so the comparison
        // must not move the skew to that side.
        QTest::newRow("exp at its smallest") << QByteArray(R"({"sub":"u","exp":-9223372036854775808})") << expired;
        QTest::newRow("exp near -2^63") << QByteArray(R"({"sub":"u","exp":-9223372036854775807})") << expired;
        QTest::newRow("nbf integer passed") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":NOW-600})") << QString();
        // A token that is not valid yet has no message of its own; it shares the one for malformed
        // tokens.
        QTest::newRow("nbf integer ahead") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":NOW+600})") << notValid;
        QTest::newRow("nbf fractional passed") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":NOW-0.5})") << QString();
        QTest::newRow("nbf fractional ahead") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":NOW+5.5})") << notValid;
        QTest::newRow("nbf text") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":"NOW-600"})") << notValid;
        QTest::newRow("nbf bool") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":true})") << notValid;
        QTest::newRow("nbf null") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":null})") << notValid;
        QTest::newRow("nbf missing") << QByteArray(R"({"sub":"u","exp":NOW+600})") << QString();
        QTest::newRow("nbf at its largest") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":9223372036854775807})") << notValid;
        QTest::newRow("nbf near 2^63") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":9223372036854775806})") << notValid;
        QTest::newRow("nbf at its smallest") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":-9223372036854775808})") << QString();
        QTest::newRow("nbf near -2^63") << QByteArray(R"({"sub":"u","exp":NOW+600,"nbf":-9223372036854775807})") << QString();
        // Refused as malformed, not as a token for another user: a number is no user id to compare
        // with.
        QTest::newRow("sub a number") << QByteArray(R"({"sub":7,"exp":NOW+600})") << notValid;
    }

    void claimsOfEveryKindAreReadSafely()
    {
        QFETCH(QByteArray, claims);
        QFETCH(QString, refusal);
        const qint64 now = 1'900'000'000;
        // NOW+N and NOW-N become the numbers themselves, written as the signer would (600.5 stays fractional).
        static const QRegularExpression shifted(QStringLiteral("NOW([+-][0-9.]+)"));
        QString text = QString::fromLatin1(claims);
        // Each replacement changes the length of the text and so the later positions, hence the
        // new match every time round. The loop ends because the inserted numbers contain no NOW.
        for (QRegularExpressionMatch m = shifted.match(text); m.hasMatch(); m = shifted.match(text)) {
            const QString delta = m.captured(1);
            // Keeps as many decimals as the row wrote. For NOW-0.5 the delta "-0.5" has 4
            // characters with the dot at 2, so 4 - 2 - 1 = 1 decimal and the text 1899999999.5.
            // NOW+600.0 likewise keeps its zero fraction as 1900000600.0, while NOW+600 goes
            // through the integer branch.
            const QString value = delta.contains(QLatin1Char('.'))
                ? QString::number(double(now) + delta.toDouble(), 'f', delta.size() - delta.indexOf(QLatin1Char('.')) - 1)
                : QString::number(now + delta.toLongLong());
            text.replace(m.capturedStart(), m.capturedLength(), value);
        }
        // The claims are passed as text because the rows differ in how a number is written, such
        // as 1e10 or 600.0, and building them from values would lose that.
        const QByteArray token = signedClaims(currentSecret, text.toLatin1());
        const UserTokenVerifier verifier({currentSecret}, [&] { return now; });
        QCOMPARE(verifier.refusal(token, QStringLiteral("u")), refusal);
        // The same again, from the kept claims.
        QCOMPARE(verifier.refusal(token, QStringLiteral("u")), refusal);
    }

    // A token's signature is checked once; its time and its user are checked on every use.
    void aTokenSeenBeforeIsStillCheckedForTimeAndUser()
    {
        // Not const: the verifier's clock captures it by reference, so raising it below moves the
        // time of the same verifier with the token already seen.
        qint64 now = 1'900'000'000;
        const UserTokenVerifier verifier({currentSecret}, [&] { return now; });
        const QByteArray token = makeToken(currentSecret, QStringLiteral("u"), now + 60);
        QVERIFY(verifier.refusal(token, QStringLiteral("u")).isEmpty());
        QVERIFY(verifier.refusal(token, QStringLiteral("u")).isEmpty());
        // The token has just been accepted for "u", so this answer shows that the earlier result
        // is not reused for another user.
        QCOMPARE(verifier.refusal(token, QStringLiteral("v")), QStringLiteral("the user token is for another user"));
        // Moves the clock to exactly the expiry plus the skew, the first moment at which the token
        // is refused.
        now += 60 + UserTokenVerifier::clockSkewSeconds;
        QCOMPARE(verifier.refusal(token, QStringLiteral("u")), QStringLiteral("the user token has expired"));
        // Refused tokens are not kept as if they had been checked: a forgery of the same claims stays refused.
        QByteArray forged = token;
        // The last character but one, whose six bits all belong to the signature. In a 32-byte
        // signature the last character carries two unused bits, so swapping A and B there would
        // decode to the same bytes.
        forged[forged.size() - 2] = forged.at(forged.size() - 2) == 'A' ? 'B' : 'A';
        QCOMPARE(verifier.refusal(forged, QStringLiteral("u")), QStringLiteral("the user token is not valid"));
        // Asked twice, since the second answer could come from something kept after the first.
        QCOMPARE(verifier.refusal(forged, QStringLiteral("u")), QStringLiteral("the user token is not valid"));
    }

    // Uses a verifier of its own because the servers keep both secrets for the whole run. The old
    // token has a right user and an hour left, so only the missing secret can refuse it.
    void aRetiredSecretIsRefusedOnceRotationIsOver()
    {
        const UserTokenVerifier afterRotation({currentSecret});
        QVERIFY(afterRotation.refusal(makeToken(currentSecret, QStringLiteral("u"), inAnHour()), QStringLiteral("u")).isEmpty());
        QCOMPARE(afterRotation.refusal(makeToken(previousSecret, QStringLiteral("u"), inAnHour()), QStringLiteral("u")),
                 QStringLiteral("the user token is not valid"));
    }
};

// Starts a QCoreApplication, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestBackendUserTokens)
#include "tst_backend_user_tokens.moc"
