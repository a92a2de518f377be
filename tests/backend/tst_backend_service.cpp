// kinu_backend through real HTTP: the server runs in-process on a free port with an in-memory database.
#include "backend_server.h"
#include "body_segment_exercise.h"
#include "sqlite_storage.h"
#include "user_assessment_value.h"
#include "user_body_flag.h"
#include "workout.h"
#include "workout_generator.h"
#include "workout_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace kinu;
using namespace kinu::backend;

namespace {

// One finished exchange, with the raw headers kept because the media tests depend on them. The
// status is 0 when no HTTP answer came.
struct Answer {
    int status = 0;
    QByteArray body;
    QJsonObject json;
    QList<QNetworkReply::RawHeaderPair> headers;
    // Compares names without regard to case, as HTTP requires, and returns the first match, or an
    // empty array when the header is absent.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
    // Undefined when the body is not a JSON object or has no "result".
    QJsonValue result() const { return json.value("result"); }
};

const QByteArray apiKey = "test-key";

// Byte i is 'A' + i % 26, so a slice tells where it was cut: offset 100 is 'W' (100 % 26 = 22) and
// offset 990 is 'C' (990 % 26 = 2). A range that is off by one therefore differs in content, not
// just in length.
QByteArray mediaBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.append(char('A' + i % 26));
    return bytes;
}

} // namespace

// The tests share one server and one in-memory database, except where a test swaps in its own.
// Nothing is cleared between them; they keep apart by using different user ids. The ids "m",
// "intruder", "ghost" and "big" must stay without stored values, because tests check that nothing
// is found under them.
class TestBackendService : public QObject {
    Q_OBJECT

    QTemporaryDir m_media;
    std::unique_ptr<BackendServer> m_server;
    QNetworkAccessManager m_nam;

    // Sends any method and waits for the answer. Null and empty differ here: a null key sends no
    // authorization header, while an empty one would send the bare scheme; a null body sends no
    // content type. Headers in the last argument are set after these, so a test can supply its own
    // authorization.
    Answer send(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {}, const QByteArray &key = apiKey,
                const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        // Strict parsing keeps the address as the test wrote it instead of repairing it, which
        // matters for the rows with unusual percent-encoding.
        QNetworkRequest request(QUrl(m_server->url().toString() + pathAndQuery, QUrl::StrictMode));
        if (!key.isNull())
            request.setRawHeader("authorization", "Apikey " + key);
        if (!body.isNull())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        for (const auto &[k, v] : headers)
            request.setRawHeader(k, v);
        // HEAD through head(): as a custom verb the client would wait for the announced body.
        QNetworkReply *reply = method == "HEAD" ? m_nam.head(request) : m_nam.sendCustomRequest(request, method, body);
        // The reply may have finished before the spy was attached, and then no signal would come;
        // so isFinished() decides whether to wait.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(15000);
        Answer a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        a.json = QJsonDocument::fromJson(a.body).object();
        a.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        return a;
    }
    // Passes a null body on purpose, so that send() does not announce JSON content for a GET.
    Answer get(const QString &pathAndQuery, const QByteArray &key = apiKey) { return send("GET", pathAndQuery, QByteArray(), key); }
    Answer post(const QByteArray &body, const QByteArray &key = apiKey) { return send("POST", "/api/v1/assessment_values", body, key); }

    // The form shared by refusals: success is false, there is a non-empty sentence and no result.
    // The status is a parameter because some refusals are sent with 200. A failed check returns
    // from this function only; the calling test is marked as failed but goes on.
    static void checkRefusal(const Answer &a, int status)
    {
        QCOMPARE(a.status, status);
        QCOMPARE(a.json.value("success"), QJsonValue(false));
        QVERIFY2(a.json.value("error_message").isString() && !a.json.value("error_message").toString().isEmpty(), a.body.constData());
        QVERIFY(!a.json.contains("result"));
    }
    // Prints the start of the body on failure, so the server's own error sentence shows in the
    // test output.
    static void checkOk(const Answer &a)
    {
        QVERIFY2(a.status == 200, a.body.left(300).constData());
        QCOMPARE(a.json.value("success"), QJsonValue(true));
    }

    // Asks the server over HTTP rather than the database, so what is checked is what a client
    // would see. If the request fails, the test is marked as failed and the list is made from
    // whatever result there is.
    QList<UserAssessmentValue> storedValues(const QString &user)
    {
        const Answer a = get("/api/v1/assessment_values?user_id=" + user);
        [&] { checkOk(a); }();
        return listFromJson<UserAssessmentValue>(a.result());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        // The clip is written in a subdirectory, so the media tests also cover a path with more
        // than one part.
        QDir(m_media.path()).mkpath("videos");
        QFile f(m_media.filePath("videos/clip.mp4"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(mediaBytes());
        f.close();
        BackendConfig config;
        config.port = 0;
        config.database = QStringLiteral(":memory:");
        // Two keys, so that access() can show that each is accepted and not just the first.
        config.apiKeys = {QString::fromLatin1(apiKey), QStringLiteral("second-key")};
        config.mediaDir = m_media.path();
        m_server = std::make_unique<BackendServer>(config, Content::load(":/seed"), openStorage(config.database));
        m_server->listen();
        QVERIFY(m_server->port() != 0);
    }

    // One row per endpoint. The last path does not exist: it too must answer 401 without a valid
    // key, so a caller without one cannot tell which paths exist.
    void access_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        const QList<QPair<const char *, const char *>> endpoints{
            {"GET", "/api/v1/assessments"},
            {"GET", "/api/v1/assessments/1"},
            {"GET", "/api/v1/assessment_values?user_id=a"},
            {"POST", "/api/v1/assessment_values"},
            {"GET", "/api/v1/movement_health/score?user_id=a"},
            {"GET", "/api/v1/body_segments/user_body_flags?user_id=a"},
            {"GET", "/api/v1/body_segments/body_segment_exercises?user_id=a&exclude_all_equipment=true"},
            {"GET", "/api/v1/workout_templates/list"},
            {"GET", "/api/v1/workout_templates/1/generate_workout?user_id=a"},
            {"GET", "/api/v1/workout_templates/generate_workout_from_attributes?user_id=a&duration=10"},
            {"GET", "/api/v1/workout_templates/attributes"},
            {"GET", "/api/v1/exercises/equipment"},
            {"GET", "/api/v1/no_such_thing"},
        };
        for (const auto &[m, p] : endpoints)
            QTest::addRow("%s %s", m, p) << QByteArray(m) << QString::fromLatin1(p);
    }
    void access()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // A body that would be stored if the key were accepted, so the empty list checked below is
        // due to the refusal and not to a bad body.
        const QByteArray body = method == "POST" ? QByteArray(R"([{"user_id":"intruder","assessment_values":{"1":"0"}}])") : QByteArray();
        checkRefusal(send(method, path, body, QByteArray()), 401);          // no header
        checkRefusal(send(method, path, body, "wrong-key"), 401);           // unknown key
        // The right key without the "Apikey" word before it. The key argument is null so that
        // send() sets no header of its own.
        checkRefusal(send(method, path, body, QByteArray(), {{"authorization", apiKey}}), 401); // no scheme
        QVERIFY(storedValues("intruder").isEmpty());
        // Stored under another user, because "intruder" must still have no values when later rows
        // run.
        const QByteArray ownBody = method == "POST" ? QByteArray(R"([{"user_id":"second","assessment_values":{"1":"0"}}])") : QByteArray();
        const Answer second = send(method, path, ownBody, "second-key");
        // Only "not 401" is asked: the rows include an unknown path, which is refused for other
        // reasons once the key is accepted.
        QVERIFY2(second.status != 401, second.body.constData());
    }

    void readingEndpointsAnswerTheRecords()
    {
        Answer a = get("/api/v1/assessments");
        checkOk(a);
        const QList<Assessment> assessments = listFromJson<Assessment>(a.result());
        // A lower bound, so content can be added to the seed without touching the test.
        QVERIFY(assessments.size() >= 8);
        // The video's address is absolute and starts with this server's own address, including the
        // port picked at the start.
        QVERIFY(assessments.first().assessmentVideo.startsWith(m_server->url().toString() + "/media/"));

        a = get("/api/v1/assessments/10"); // a sub-assessment
        checkOk(a);
        const Assessment sub = Assessment::fromJson(a.result().toObject());
        QCOMPARE(sub.id, 10);
        QVERIFY(sub.primaryAssessmentId.has_value());

        a = get("/api/v1/workout_templates/list");
        checkOk(a);
        const QList<WorkoutTemplate> all = listFromJson<WorkoutTemplate>(a.result());
        QVERIFY(all.size() >= 8);
        a = get("/api/v1/workout_templates/list?tags=recommended");
        checkOk(a);
        const QList<WorkoutTemplate> recommended = listFromJson<WorkoutTemplate>(a.result());
        // The filter must leave something and also drop something; a server that ignored `tags`
        // would return the full list and fail here.
        QVERIFY(!recommended.isEmpty() && recommended.size() < all.size());
        for (const WorkoutTemplate &t : recommended)
            QVERIFY(t.tags.contains("recommended"));

        a = get("/api/v1/workout_templates/attributes");
        checkOk(a);
        const TemplateAttributes attributes = TemplateAttributes::fromJson(a.result().toObject());
        QVERIFY(attributes.modality.contains("Strength") && attributes.areaOfBody.contains("Core"));

        a = get("/api/v1/exercises/equipment");
        checkOk(a);
        QVERIFY(listFromJson<Equipment>(a.result()).size() >= 6);
        QCOMPARE(a.header("content-type"), QByteArray("application/json"));
    }

    // Requests that cannot be understood, as opposed to well-formed ids that do not exist, which
    // are 404 in unknownIdsAre404().
    void malformedRequestsAre400_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("assessment id text") << "/api/v1/assessments/abc";
        QTest::newRow("assessment id negative") << "/api/v1/assessments/-1";
        // Twenty nines are more than 9223372036854775807, the largest signed 64-bit number, so
        // this is not an id at all.
        QTest::newRow("assessment id beyond 64 bits") << "/api/v1/assessments/99999999999999999999";
        QTest::newRow("template id text") << "/api/v1/workout_templates/x/generate_workout?user_id=a";
        QTest::newRow("values without user") << "/api/v1/assessment_values";
        QTest::newRow("score without user") << "/api/v1/movement_health/score";
        // An empty user id is treated like a missing one.
        QTest::newRow("flags with empty user") << "/api/v1/body_segments/user_body_flags?user_id=";
        QTest::newRow("exercises bad flag") << "/api/v1/body_segments/body_segment_exercises?user_id=a&exclude_all_equipment=maybe";
        QTest::newRow("generate without user") << "/api/v1/workout_templates/1/generate_workout";
        QTest::newRow("attributes: bad area") << "/api/v1/workout_templates/generate_workout_from_attributes?user_id=a&area_of_body=Toes";
        QTest::newRow("attributes: bad modality") << "/api/v1/workout_templates/generate_workout_from_attributes?user_id=a&modality=Yoga";
        QTest::newRow("attributes: bad duration") << "/api/v1/workout_templates/generate_workout_from_attributes?user_id=a&duration=ten";
        // %5B and %5D are the square brackets, so the key reads available_equipment[99].
        QTest::newRow("attributes: unknown equipment") << "/api/v1/workout_templates/generate_workout_from_attributes?user_id=a&available_equipment%5B99%5D=99";
    }
    void malformedRequestsAre400()
    {
        QFETCH(QString, path);
        checkRefusal(get(path), 400);
    }

    // A user id in the query is held to what the body's is: UTF-8 text without NUL. Bytes that are not UTF-8 would
    // otherwise all become U+FFFD, one user for many ids, and ids holding a NUL or a surrogate half users that no
    // command could name.
    void userIdsInTheQueryAreCheckedAsTheBodysAre_data()
    {
        QTest::addColumn<QString>("userId"); // percent-encoded, as it goes into the query
        QTest::addColumn<int>("status");
        // The bytes FF and FE occur nowhere in UTF-8.
        QTest::newRow("byte FF") << "%FF" << 400;
        QTest::newRow("byte FE") << "%FE" << 400;
        QTest::newRow("NUL inside") << "a%00b" << 400;
        QTest::newRow("NUL alone") << "%00" << 400;
        // ED A0 80 would decode to U+D800 and, in the next row, ED B0 80 to U+DC00. Both are
        // surrogate halves, which UTF-8 does not allow.
        QTest::newRow("encoded high surrogate") << "a%ED%A0%80" << 400;
        QTest::newRow("encoded low surrogate") << "%ED%B0%80b" << 400;
        // C0 AF spells "/" (2F) in two bytes where one is enough; UTF-8 forbids such longer forms.
        QTest::newRow("overlong slash") << "%C0%AF" << 400;
        // C3 announces one more byte, and none follows. The next row has it: C3 A9 is the accented
        // e.
        QTest::newRow("cut sequence") << "a%C3" << 400;
        QTest::newRow("accented letter") << "ren%C3%A9e" << 200;
        QTest::newRow("emoji") << "u%F0%9F%98%80" << 200;
    }
    void userIdsInTheQueryAreCheckedAsTheBodysAre()
    {
        QFETCH(QString, userId);
        QFETCH(int, status);
        // user_id comes last in each path, so the row's encoded value can simply be appended. The
        // assessments list is included although it also answers without a user: an id that is
        // given is still checked.
        for (const QString &path : {QStringLiteral("/api/v1/assessments?user_id="), QStringLiteral("/api/v1/assessment_values?user_id="),
                                    QStringLiteral("/api/v1/movement_health/score?user_id="), QStringLiteral("/api/v1/body_segments/user_body_flags?user_id="),
                                    QStringLiteral("/api/v1/body_segments/body_segment_exercises?user_id="),
                                    QStringLiteral("/api/v1/workout_templates/1/generate_workout?user_id="),
                                    QStringLiteral("/api/v1/workout_templates/generate_workout_from_attributes?duration=10&user_id=")}) {
            const Answer a = get(path + userId);
            // One row covers seven paths, so the message names the one that failed along with its
            // answer.
            QVERIFY2(a.status == status, qPrintable(path + userId + QStringLiteral(": ") + QString::number(a.status) + QStringLiteral(" ") + QString::fromUtf8(a.body.left(200))));
            if (status == 400)
                checkRefusal(a, 400);
        }
    }

    void unknownIdsAre404()
    {
        checkRefusal(get("/api/v1/assessments/999"), 404);
        checkRefusal(get("/api/v1/assessments/9876543210"), 404); // a 64-bit id is an id, just not one of ours
        checkRefusal(get("/api/v1/workout_templates/999/generate_workout?user_id=a"), 404);
        // A known path with a further part is not taken for the shorter path.
        checkRefusal(get("/api/v1/assessments/1/extra"), 404);
        QVERIFY(storedValues("ghost").isEmpty());
    }

    // Bodies whose shape is wrong. They get status 400, unlike those in
    // refusedSubmissionsSayWhyInWords(), which are well formed and get 200.
    void malformedSubmissionsStoreNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("[{");
        QTest::newRow("object, not array") << QByteArray(R"({"user_id":"m","assessment_values":{"1":"0"}})");
        QTest::newRow("empty array") << QByteArray("[]");
        QTest::newRow("element not object") << QByteArray(R"(["m"])");
        QTest::newRow("user id number") << QByteArray(R"([{"user_id":7,"assessment_values":{"1":"0"}}])");
        QTest::newRow("no values") << QByteArray(R"([{"user_id":"m"}])");
        QTest::newRow("values list") << QByteArray(R"([{"user_id":"m","assessment_values":["0"]}])");
        QTest::newRow("id not a number") << QByteArray(R"([{"user_id":"m","assessment_values":{"one":"0"}}])");
        QTest::newRow("value number") << QByteArray(R"([{"user_id":"m","assessment_values":{"1":0}}])");
        QTest::newRow("bilateral as text") << QByteArray(R"([{"user_id":"m","assessment_values":{"2":"0.5"}}])");
        QTest::newRow("bilateral without left") << QByteArray(R"([{"user_id":"m","assessment_values":{"2":{"right_value":"0.5"}}}])");
        // "1" and "01" are different keys to JSON but the same assessment once read as numbers, so
        // it would be unclear which answer counts.
        QTest::newRow("one assessment under two keys") << QByteArray(R"([{"user_id":"m","assessment_values":{"1":"0","01":"1"}}])");
        QTest::newRow("one assessment under two long keys") << QByteArray(R"([{"user_id":"m","assessment_values":{"0003":"1","3":"0"}}])");
    }
    void malformedSubmissionsStoreNothing()
    {
        QFETCH(QByteArray, body);
        checkRefusal(post(body), 400);
        // Most rows use the user "m", for whom no test stores anything, so a single value here
        // means that a refused body was stored.
        QVERIFY(storedValues("m").isEmpty());
    }

    // Well-formed submissions whose content cannot be stored: 200 with success false and a sentence the module shows
    // its user as it stands; nothing is stored, not even the good parts of the request.
    void refusedSubmissionsSayWhyInWords_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sentence");
        // The %1 is filled with the assessment's title, so the rows also check that the right
        // assessment is named.
        const QString notAChoice = QStringLiteral("That answer is not one of the choices for \"%1\". Please choose one of them and confirm again.");
        QTest::newRow("value not offered") << QByteArray(R"([{"user_id":"m","assessment_values":{"1":"17"}}])") << notAChoice.arg("Deep Squat");
        // The null right side is not the reason for the refusal: the last submission in
        // submissionDrivesValuesScoreFlagsAndPrescriptions() has one and is accepted. Here it is
        // the 1.5.
        QTest::newRow("slider out of range") << QByteArray(R"([{"user_id":"m","assessment_values":{"2":{"left_value":"1.5","right_value":null}}}])")
                                             << notAChoice.arg("Shoulder Flexion");
        // Assessment 8 is the primary whose parts are 9, 10 and 11, as
        // aPrimaryIsDoneWhenEveryPartIs() shows.
        QTest::newRow("primary itself") << QByteArray(R"([{"user_id":"m","assessment_values":{"8":"0"}}])")
                                        << "\"Overhead Reach\" is scored through its parts. Please answer each part instead.";
        // The first item could be stored by itself. That nothing is found afterwards shows that a
        // request is stored whole or not at all.
        QTest::newRow("second item bad") << QByteArray(R"([{"user_id":"m","assessment_values":{"1":"0"}},{"user_id":"m","assessment_values":{"1":"x"}}])")
                                         << notAChoice.arg("Deep Squat");
        QTest::newRow("unknown assessment") << QByteArray(R"([{"user_id":"m","assessment_values":{"999":"1"}}])")
                                            << "This assessment is not available any more.";
        QTest::newRow("user id too long") << QByteArray("[{\"user_id\":\"" + QByteArray(300, 'u') + "\",\"assessment_values\":{\"1\":\"0\"}}]")
                                          << "Your answers could not be saved: your account's user id is too long. Please contact support.";
        const QString unstorable = QStringLiteral("Your answers could not be saved: your account's user id holds characters that cannot be stored. Please contact support.");
        QTest::newRow("user id with NUL") << QByteArray(R"([{"user_id":"m\u0000x","assessment_values":{"1":"0"}}])") << unstorable;
        // These are JSON escapes inside a raw string, so the server receives the backslash and the
        // digits and meets the lone surrogate only when it decodes the JSON.
        QTest::newRow("user id with a lone high surrogate") << QByteArray(R"([{"user_id":"m\ud800","assessment_values":{"1":"0"}}])") << unstorable;
        QTest::newRow("user id with a lone low surrogate") << QByteArray(R"([{"user_id":"\udc00m","assessment_values":{"1":"0"}}])") << unstorable;
    }
    void refusedSubmissionsSayWhyInWords()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, sentence);
        const Answer a = post(body);
        // The request itself was understood, so the status is 200 and only `success` tells that it
        // was refused.
        checkRefusal(a, 200);
        QCOMPARE(a.json.value("error_message").toString(), sentence);
        QVERIFY(storedValues("m").isEmpty());
    }

    // A primary's row appears in the stored values once every part has a value, and only then.
    void aPrimaryIsDoneWhenEveryPartIs()
    {
        const QString user = QStringLiteral("parts");
        // Two of the primary's three parts; the third follows below in a request of its own, so
        // completeness is judged over all stored values and not within one submission.
        checkOk(post(R"([{"user_id":"parts","assessment_values":{"9":"1","10":"2"}}])"));
        // Fetches the values anew on each call, so it shows the state at that moment.
        const auto has = [&](int id) {
            const auto values = storedValues(user);
            return std::any_of(values.cbegin(), values.cend(), [id](const UserAssessmentValue &v) { return v.assessmentId == id; });
        };
        QVERIFY(has(9) && has(10));
        QVERIFY(!has(8));
        checkOk(post(R"([{"user_id":"parts","assessment_values":{"11":"0"}}])"));
        const QList<UserAssessmentValue> values = storedValues(user);
        // The three parts and the primary, which comes last.
        QCOMPARE(values.size(), 4);
        const UserAssessmentValue primary = values.last();
        QCOMPARE(primary.assessmentId, 8);
        // The primary's row has id 0 and no value: it marks completion and carries no answer of
        // its own.
        QCOMPARE(primary.id, 0);
        QVERIFY(!primary.value);
        QCOMPARE(primary.createdAt, values.at(2).createdAt); // the newest part's time
        // The list says the same of the primary.
        const Answer list = get("/api/v1/assessments?user_id=parts");
        checkOk(list);
        for (const QJsonValue &a : list.result().toArray())
            if (a["id"].toInt() == 8)
                QCOMPARE(a["has_user_data"].toBool(), true);
    }

    void oversizedBodyIs413()
    {
        // The submission is well formed and is made large by an extra field, so the 413 comes from
        // its size of a little over 100 KiB.
        QByteArray body = "[{\"user_id\":\"big\",\"assessment_values\":{\"1\":\"0\"},\"padding\":\"";
        body += QByteArray(100 * 1024, 'x');
        body += "\"}]";
        checkRefusal(post(body), 413);
        QVERIFY(storedValues("big").isEmpty());
    }

    // Follows one user from no values to poor ones to the best ones, checking after the changes
    // that the score, flags and exercises agree with what was stored. The steps build on each
    // other, so their order matters.
    void submissionDrivesValuesScoreFlagsAndPrescriptions()
    {
        const Content &content = m_server->content();
        const Assessment squat = content.assessment(1)->assessment;
        // Relies on the choices being listed from the worst to the best.
        const QString worst = squat.availableAssessmentValues.first().value;
        const QString best = squat.availableAssessmentValues.last().value;

        QVERIFY(storedValues("u1").isEmpty());
        Answer a = get("/api/v1/movement_health/score?user_id=u1");
        checkOk(a);
        // A user without values has a score of 0, not an error.
        QCOMPARE(movementHealthScoreFromJson(a.result().toObject()), 0);

        // The module's bodies: a one-sided and a bilateral assessment.
        checkOk(post(QStringLiteral(R"([{"user_id":"u1","assessment_values":{"1":"%1"}}])").arg(worst).toUtf8()));
        checkOk(post(R"([{"user_id":"u1","assessment_values":{"2":{"left_value":"0.4","right_value":"0.6"}}}])"));
        const QList<UserAssessmentValue> values = storedValues("u1");
        // One value for the squat and two for the shoulders, since the left and right sides are
        // separate rows.
        QCOMPARE(values.size(), 3);
        QCOMPARE(values[0].assessmentId, 1);
        QCOMPARE(values[0].value, std::optional<QString>(worst));
        QCOMPARE(values[0].userId, QStringLiteral("u1"));
        QCOMPARE(values[1].assessmentId, 2);
        QVERIFY(storedValues("someone-else").isEmpty());

        a = get("/api/v1/assessments?user_id=u1");
        checkOk(a);
        // True for the two assessments just answered and false for all others.
        for (const Assessment &x : listFromJson<Assessment>(a.result()))
            QCOMPARE(x.hasUserData, x.id == 1 || x.id == 2);

        a = get("/api/v1/movement_health/score?user_id=u1");
        checkOk(a);
        QCOMPARE(movementHealthScoreFromJson(a.result().toObject()), 20); // mean of 0 (squat) and 0.4 (weaker shoulder)

        a = get("/api/v1/body_segments/user_body_flags?user_id=u1");
        checkOk(a);
        QList<UserBodyFlag> flags = listFromJson<UserBodyFlag>(a.result());
        QHash<int, QString> status;
        for (const UserBodyFlag &f : flags)
            status.insert(f.bodySegmentId, f.status);
        // The squat was answered with the worst choice, so each body segment it covers is RED.
        for (int segment : content.assessment(1)->bodySegmentIds)
            QCOMPARE(status.value(segment), QStringLiteral("RED"));
        QCOMPARE(status.value(2), QStringLiteral("YELLOW")); // shoulders: 0.4
        QVERIFY(!status.contains(1));                        // neck: not assessed

        a = get("/api/v1/body_segments/body_segment_exercises?user_id=u1&exclude_all_equipment=true");
        checkOk(a);
        const QList<BodySegmentExercise> segments = listFromJson<BodySegmentExercise>(a.result());
        QVERIFY(!segments.isEmpty());
        // The segments in the worst state come first.
        QCOMPARE(segments.first().status, QStringLiteral("RED"));
        QCOMPARE(segments.last().status, QStringLiteral("YELLOW"));
        for (const BodySegmentExercise &s : segments) {
            QVERIFY(!s.prescribedExecises.isEmpty());
            for (const PrescribedExercise &e : s.prescribedExecises) {
                QCOMPARE(e.bodySegmentId, s.bodySegmentId);
                // exclude_all_equipment=true was asked, so none of the exercises may need any.
                QVERIFY(!content.exercise(e.id)->needsEquipment());
                QVERIFY(content.exercise(e.id)->bodySegmentIds.contains(s.bodySegmentId));
                QVERIFY(e.recommendedDuration > 0 && !e.exerciseVideo.isEmpty() && !e.exerciseCues.isEmpty());
            }
        }
        a = get("/api/v1/body_segments/body_segment_exercises?user_id=u1&exclude_all_equipment=false");
        checkOk(a);
        // The counterpart: with the flag off at least one exercise needs equipment, which shows
        // that the flag and not the content kept it out above.
        bool someNeedEquipment = false;
        for (const BodySegmentExercise &s : listFromJson<BodySegmentExercise>(a.result()))
            for (const PrescribedExercise &e : s.prescribedExecises)
                someNeedEquipment = someNeedEquipment || content.exercise(e.id)->needsEquipment();
        QVERIFY(someNeedEquipment);

        // Newer values replace the old ones in the score: all best.
        checkOk(post(QStringLiteral(R"([{"user_id":"u1","assessment_values":{"1":"%1","2":{"left_value":"1.0","right_value":"1.0"}}}])").arg(best).toUtf8()));
        // The stored values are those of the latest submission of each assessment: the replaced ones are gone.
        const QList<UserAssessmentValue> latest = storedValues("u1");
        // Still three and not six: only the latest submission of each assessment is returned.
        QCOMPARE(latest.size(), 3);
        QCOMPARE(latest[0].assessmentId, 1);
        QCOMPARE(latest[0].value, std::optional<QString>(best));
        // The value comes back as the text that was sent, "1.0", and not as a shortened number.
        QCOMPARE(latest[2].value, std::optional<QString>("1.0"));
        // The new rows have higher ids than all the old ones: values are added as new rows rather
        // than changed in place.
        QVERIFY(latest[0].id > values[2].id);
        a = get("/api/v1/movement_health/score?user_id=u1");
        QCOMPARE(movementHealthScoreFromJson(a.result().toObject()), 100);
        flags = listFromJson<UserBodyFlag>(get("/api/v1/body_segments/user_body_flags?user_id=u1").result());
        QVERIFY(!flags.isEmpty());
        for (const UserBodyFlag &f : flags)
            QCOMPARE(f.status, QStringLiteral("GREEN"));
        // With all flags GREEN there is nothing left to prescribe.
        QVERIFY(get("/api/v1/body_segments/body_segment_exercises?user_id=u1&exclude_all_equipment=true").result().toArray().isEmpty());

        // A bilateral value without its right side is accepted ("right_value": null).
        checkOk(post(R"([{"user_id":"u2","assessment_values":{"4":{"left_value":"0","right_value":null}}}])"));
        // The side sent as null makes no row, so one value is found instead of two.
        QCOMPARE(storedValues("u2").size(), 1);
    }

    // Workout ids are 64-bit in the tables; one past 2^32 comes back to the caller whole.
    void aGeneratedWorkoutKeepsItsSixtyFourBitId()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("big-ids.sqlite"));
        openStorage(database).reset(); // the tables, as the migrations make them
        {
            // The block ends the life of `db` and `q` before removeDatabase() is called; Qt warns
            // that the connection is still in use when objects refer to it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("big-ids"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // SQLite keeps the last id given out for an AUTOINCREMENT table in sqlite_sequence.
            // With 4294967296 (2^32) there, the next workout gets 4294967297; cut to 32 bits it
            // would come back as 1.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES ('workouts', 4294967296)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("big-ids"));
        BackendConfig config;
        config.port = 0;
        config.database = database;
        config.apiKeys = {QString::fromLatin1(apiKey)};
        config.mediaDir = m_media.path();
        // get() asks m_server: this server stands in for the shared one until the end of the test.
        auto server = std::make_unique<BackendServer>(config, Content::load(":/seed"), openStorage(database));
        server->listen();
        QVERIFY(server->port() != 0);
        std::swap(m_server, server);
        // Puts the shared server back even when a failed check leaves the test early. It is
        // declared after `server` and `dir`, so it runs first; then the temporary server is
        // destroyed, and its directory last.
        const auto restore = qScopeGuard([&] { std::swap(m_server, server); });
        const qint64 templateId = m_server->content().templates().at(0).workoutTemplate.id;
        const Answer a = get(QStringLiteral("/api/v1/workout_templates/%1/generate_workout?user_id=w1").arg(templateId));
        checkOk(a);
        // toInteger() reads the full 64 bits, where toInt() could not hold this number.
        QCOMPARE(a.result().toObject().value("id").toInteger(), Q_INT64_C(4294967297));
    }

    void templateWorkout()
    {
        // The generated workout is compared with this entry: the same name, the same blocks in the
        // same order and the same number of exercises in each.
        const TemplateEntry &t = m_server->content().templates().at(1);
        const Answer a = get(QStringLiteral("/api/v1/workout_templates/%1/generate_workout?user_id=w1").arg(t.workoutTemplate.id));
        checkOk(a);
        const Workout w = Workout::fromJson(a.result().toObject());
        QVERIFY(w.id > 0);
        QCOMPARE(w.workoutTemplateBody.workoutName, t.workoutTemplate.name);
        QCOMPARE(w.workoutTemplateBody.workoutBlocks.size(), t.blocks.size());
        for (qsizetype i = 0; i < t.blocks.size(); ++i) {
            const WorkoutBlock &b = w.workoutTemplateBody.workoutBlocks.at(i);
            QCOMPARE(b.blockName, t.blocks.at(i).blockName);
            QCOMPARE(b.workoutExercises.size(), t.blocks.at(i).exerciseIds.size());
            for (const WorkoutExercise &e : b.workoutExercises) {
                // Exercise lengths may be adjusted to fit the asked time, but stay between 15 and
                // 180 seconds.
                QVERIFY(e.duration >= 15 && e.duration <= 180);
                QCOMPARE(e.exerciseData.id, e.exerciseId);
                QVERIFY(!e.blockName.has_value());
            }
        }
        // The template's duration is in minutes. Playing time may miss it by a tenth: for 20
        // minutes, 1200 seconds, anything from 1080 to 1320 passes.
        const int asked = t.workoutTemplate.duration * 60;
        QVERIFY(std::abs(playingSeconds(w.workoutTemplateBody) - asked) <= asked / 10);
        const Answer again = get(QStringLiteral("/api/v1/workout_templates/%1/generate_workout?user_id=w1").arg(t.workoutTemplate.id));
        // Asking again for the same template and user gives a workout with a new id, not the
        // earlier one.
        QVERIFY(Workout::fromJson(again.result().toObject()).id != w.id);
    }

    // The rows vary the time, area, modality and equipment together; the empty list means that no
    // exercise with equipment may be used.
    void attributesWorkout_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QList<int>>("equipment");
        QTest::newRow("20 min lower strength, kettlebell") << 20 << "Lower Body" << "Strength" << QList<int>{4};
        QTest::newRow("10 min core, no equipment") << 10 << "Core" << "Strength" << QList<int>{};
        QTest::newRow("30 min upper mobility, mat and band") << 30 << "Upper Body" << "Mobility" << QList<int>{1, 3};
        QTest::newRow("45 min full body cardio") << 45 << "Full Body" << "Cardio" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    }
    void attributesWorkout()
    {
        QFETCH(int, minutes);
        QFETCH(QString, area);
        QFETCH(QString, modality);
        QFETCH(QList<int>, equipment);
        // As the module sends it: the answers, user_id, then one percent-encoded key per piece of equipment.
        QUrlQuery query;
        query.addQueryItem("duration", QString::number(minutes));
        query.addQueryItem("area_of_body", area);
        query.addQueryItem("modality", modality);
        query.addQueryItem("user_id", "g1");
        for (int id : equipment)
            query.addQueryItem(QStringLiteral("available_equipment[%1]").arg(id), QString::number(id));
        // Square brackets that toString() leaves as they are get encoded here, so the key for id 4
        // goes out as available_equipment%5B4%5D.
        QString encoded = query.toString(QUrl::FullyEncoded).replace("[", "%5B").replace("]", "%5D");
        const Answer a = get("/api/v1/workout_templates/generate_workout_from_attributes?" + encoded);
        checkOk(a);
        const Workout w = Workout::fromJson(a.result().toObject());
        const WorkoutTemplateBody &body = w.workoutTemplateBody;
        QCOMPARE(body.workoutDuration, minutes);
        QCOMPARE(body.workoutAreaOfBody, area);
        QCOMPARE(body.workoutModality, modality);
        const int asked = minutes * 60;
        // For 10 minutes, 600 seconds, the playing time must lie between 540 and 660.
        QVERIFY2(std::abs(playingSeconds(body) - asked) <= asked / 10, qPrintable(QString::number(playingSeconds(body))));
        const QSet<int> available(equipment.cbegin(), equipment.cend());
        int focused = 0, mainCount = 0;
        for (const WorkoutBlock &b : body.workoutBlocks) {
            QVERIFY(b.numberOfRepetitions >= 1);
            for (const WorkoutExercise &e : b.workoutExercises) {
                // The exercise is looked up in the server's content because its area and
                // modalities are read from the entry there.
                const ExerciseEntry *entry = m_server->content().exercise(e.exerciseId);
                QVERIFY(entry);
                QVERIFY(e.duration > 0);
                // The main block works the area, helped out by full-body exercises when the area has too few (a
                // warm-up or cool-down short of the area's takes other areas' too: tst_backend_workout_generator).
                if (area != "Full Body" && b.blockName == "Main")
                    QVERIFY2(entry->areaOfBody == area || entry->areaOfBody == "Full Body", qPrintable(entry->areaOfBody));
                // Each piece of equipment an exercise lists must be among those offered. For the
                // row without equipment the set is empty, so any piece fails.
                for (const Equipment &q : e.exerciseData.exerciseEquipment)
                    QVERIFY2(available.contains(q.id), qPrintable(q.label));
                if (b.blockName == "Main") {
                    ++mainCount;
                    focused += entry->modalities.contains(modality) ? 1 : 0;
                }
            }
        }
        // Comes before the comparison because two zeros would be equal: a workout without a main
        // block must not pass. After it, each main exercise has to suit the modality asked for.
        QVERIFY(mainCount >= 3);
        QCOMPARE(focused, mainCount);
    }

    void mediaHonoursRange()
    {
        const QByteArray bytes = mediaBytes();
        // Media is served without a key, so null is passed. Both ends of a range are included:
        // 100-199 is 100 bytes.
        Answer a = send("GET", "/media/videos/clip.mp4", QByteArray(), QByteArray(), {{"Range", "bytes=100-199"}});
        QCOMPARE(a.status, 206);
        QCOMPARE(a.body, bytes.mid(100, 100));
        QCOMPARE(a.header("content-range"), QByteArray("bytes 100-199/1000"));
        QCOMPARE(a.header("accept-ranges"), QByteArray("bytes"));
        QCOMPARE(a.header("content-type"), QByteArray("video/mp4"));

        // An open range runs to the end of the file, here the last 10 bytes.
        a = send("GET", "/media/videos/clip.mp4", QByteArray(), QByteArray(), {{"Range", "bytes=990-"}});
        QCOMPARE(a.status, 206);
        QCOMPARE(a.body, bytes.mid(990));
        // A range without a start counts from the end: -5 means bytes 995 to 999.
        a = send("GET", "/media/videos/clip.mp4", QByteArray(), QByteArray(), {{"Range", "bytes=-5"}});
        QCOMPARE(a.status, 206);
        QCOMPARE(a.body, bytes.right(5));
        // An end beyond the file is cut to the last byte, 999.
        a = send("GET", "/media/videos/clip.mp4", QByteArray(), QByteArray(), {{"Range", "bytes=900-5000"}});
        QCOMPARE(a.header("content-range"), QByteArray("bytes 900-999/1000"));
        // The last byte is number 999, so a range from 1000 selects nothing. The answer is 416 and
        // names the size, so the client can ask again.
        a = send("GET", "/media/videos/clip.mp4", QByteArray(), QByteArray(), {{"Range", "bytes=1000-"}});
        QCOMPARE(a.status, 416);
        QCOMPARE(a.header("content-range"), QByteArray("bytes */1000"));

        a = get("/media/videos/clip.mp4", QByteArray());
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, bytes);

        a = send("HEAD", "/media/videos/clip.mp4", QByteArray(), QByteArray());
        QCOMPARE(a.status, 200);
        QCOMPARE(a.header("content-length"), QByteArray("1000"));
        QVERIFY(a.body.isEmpty());
        // HEAD takes the range into account too: the length announced is the 10 bytes a GET would
        // send, not 1000.
        a = send("HEAD", "/media/videos/clip.mp4", QByteArray(), QByteArray(), {{"Range", "bytes=0-9"}});
        QCOMPARE(a.status, 206);
        QCOMPARE(a.header("content-length"), QByteArray("10"));

        QCOMPARE(get("/media/videos/missing.mp4", QByteArray()).status, 404);
        // A path that climbs out of the media directory, sent as is (a client would normalise it away).
        QFile outside(QFileInfo(m_media.path()).dir().filePath(QFileInfo(m_media.path()).fileName() + "-secret.txt"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();
        const QString climb = "/media/../" + QFileInfo(outside).fileName();
        // The second path writes its dots as %2E and climbs two levels, out of videos and then out
        // of the media directory, so the check has to hold after decoding.
        for (const QString &path : {climb, QString("/media/videos/%2E%2E/%2E%2E/") + QFileInfo(outside).fileName()}) {
            QTcpSocket socket;
            socket.connectToHost(m_server->url().host(), m_server->port());
            QVERIFY(socket.waitForConnected(5000));
            socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            QByteArray raw;
            // Each try first adds what has arrived and then looks for the empty line that ends the
            // head, so an answer that comes in pieces is put together.
            QTRY_VERIFY_WITH_TIMEOUT((raw += socket.readAll(), raw.contains("\r\n\r\n")), 5000);
            QVERIFY2(raw.startsWith("HTTP/1.1 404"), raw.constData());
            // The word is both the file's content and part of its name, so an answer that repeated
            // the path would fail as well.
            QVERIFY(!raw.contains("secret"));
        }
        // It lies outside the temporary directory, which therefore does not remove it.
        outside.remove();
    }
};

QTEST_GUILESS_MAIN(TestBackendService)
#include "tst_backend_service.moc"
