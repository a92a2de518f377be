// The assessments repository against a local HTTP server: what each call sends, what it gives back, and the
// messages of its failures.

#include "assessments_repository.h"
#include "fixtures.h"
#include "services/test_backend.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// The id is replaceable so that a list can hold two assessments that differ in nothing else and
// can still be told apart.
QByteArray assessmentJson(int id = 12)
{
    QJsonObject assessment = fixtureObject(QStringLiteral("assessments/assessment.json"));
    assessment.insert(QStringLiteral("id"), id);
    return QJsonDocument(assessment).toJson(QJsonDocument::Compact);
}

QByteArray storedJson()
{
    return compactFixture(QStringLiteral("assessments/user_assessment_value.json"));
}

// The result is spliced in as it stands, so it must already be valid JSON. A list has to arrive
// with its brackets, as in '[' + storedJson() + ']'.
QByteArray served(const QByteArray &result) { return "{\"success\":true,\"result\":" + result + '}'; }

// One repository operation by name, its result as text (or its failure's message).
Outcome<QString> run(IAssessmentsRepository &repository, const QString &operation)
{
    if (operation == QLatin1String("getAssessments")) {
        auto o = outcomeOf(repository.getAssessments());
        return {textOf(o.value), o.failed, o.message};
    }
    if (operation == QLatin1String("getAssessment")) {
        // The fixed 42 has to match the path "/api/v1/assessments/42" that requests() expects and
        // prepares an answer for.
        auto o = outcomeOf(repository.getAssessment(42));
        return {o.value.toString(), o.failed, o.message};
    }
    if (operation == QLatin1String("getUserAssessmentsValues")) {
        // This id holds a blank, '&' and '='. Sent without encoding, it would split into the user
        // "u 1" and a second query item x=2.
        auto o = outcomeOf(repository.getUserAssessmentsValues(QStringLiteral("u 1&x=2")));
        return {textOf(o.value), o.failed, o.message};
    }
    if (operation == QLatin1String("submitAssessmentValue")) {
        auto o = outcomeOf(repository.submitAssessmentValue(QStringLiteral("u1"), 12, QStringLiteral("3"), std::nullopt, false));
        return {textOf(o.value), o.failed, o.message};
    }
    // A misspelt operation in a table row comes back as a failure that names it, so it can't pass
    // for an empty result.
    return {{}, true, QStringLiteral("unknown operation ") + operation};
}

} // namespace

// A test sets the backend's answer, calls the repository read from the container, and then looks
// at the outcome or at the recorded arrivals. Qt Test runs init() and cleanup() around each row,
// so a row starts with a new backend and its arrivals count from zero.
class TestAssessmentsRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackWorld> world;

    // Valid only between init() and cleanup(). The returned reference relies on the container
    // keeping the repository alive, which oneRepositoryForTheModulesLife() checks.
    IAssessmentsRepository &repository() { return *world->container.read(assessmentRepositoryProvider); }

private slots:
    void init()
    {
        world = std::make_unique<LoopbackWorld>();
        QVERIFY(world->backend.isListening());
    }
    void cleanup() { world.reset(); }

    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QHttpServerRequest::Method>("method");
        QTest::addColumn<QString>("path");      // as it arrives, percent-encoded
        QTest::addColumn<QString>("userQuery"); // the decoded "user_id" query value, "" when none is expected
        using M = QHttpServerRequest::Method;
        QTest::newRow("all assessments") << "getAssessments" << M::Get << "/api/v1/assessments" << "";
        QTest::newRow("one assessment by id") << "getAssessment" << M::Get << "/api/v1/assessments/42" << "";
        QTest::newRow("stored values, user id encoded") << "getUserAssessmentsValues" << M::Get << "/api/v1/assessment_values"
                                                        << "u 1&x=2";
        QTest::newRow("submission") << "submitAssessmentValue" << M::Post << "/api/v1/assessment_values" << "";
    }
    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QHttpServerRequest::Method, method);
        QFETCH(QString, path);
        QFETCH(QString, userQuery);
        // An empty list suits the operations that read a list, and the submission needs no result
        // at all. Only getAssessment must be given an object, so its path gets an answer of its
        // own.
        world->backend.defaultAnswer = {200, "{\"success\":true,\"result\":[]}", {}};
        world->backend.answerAt(QStringLiteral("/api/v1/assessments/42"), {200, served(assessmentJson()), {}});

        const auto outcome = run(repository(), operation);
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        // Exactly one arrival is allowed, so a repeated or additional request fails the row even
        // if its answer was fine.
        QCOMPARE(world->backend.arrivals.size(), 1);
        const auto &arrival = world->backend.arrivals.first();
        QCOMPARE(arrival.method, method);
        // The path is compared in its encoded form, because decoding it first would hide a
        // difference in the escaping.
        QCOMPARE(arrival.url.path(QUrl::FullyEncoded), path);
        QCOMPARE(arrival.authorization, QByteArray("Apikey key-1"));
        if (userQuery.isEmpty()) {
            QVERIFY(arrival.query.isEmpty());
        } else {
            // A count of one proves that "&x=2" stayed inside the user id; without encoding there
            // would be two items.
            QCOMPARE(arrival.query.queryItems(QUrl::FullyDecoded).size(), 1);
            QCOMPARE(arrival.query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), userQuery);
        }
    }

    void submissionBody_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<int>("assessmentId");
        QTest::addColumn<QString>("left");
        QTest::addColumn<std::optional<QString>>("right");
        QTest::addColumn<bool>("bilateral");
        QTest::addColumn<QByteArray>("expected");
        // A typed empty optional is needed, because QTest checks a cell's type against its column
        // and std::nullopt has a type of its own.
        const std::optional<QString> none;
        QTest::newRow("one-sided") << "u1" << 12 << "3" << none << false
                                   << QByteArray("[{\"user_id\":\"u1\",\"assessment_values\":{\"12\":\"3\"}}]");
        // The bilateral flag decides the shape of the body, not the presence of a right value: the
        // "9" passed here must not show up anywhere.
        QTest::newRow("one-sided never sends a right value")
            << "u1" << 12 << "3" << std::optional<QString>("9") << false
            << QByteArray("[{\"user_id\":\"u1\",\"assessment_values\":{\"12\":\"3\"}}]");
        QTest::newRow("bilateral") << "u1" << 7 << "0.4" << std::optional<QString>("0.6") << true
                                   << QByteArray("[{\"user_id\":\"u1\",\"assessment_values\":{\"7\":{\"left_value\":\"0.4\",\"right_value\":\"0.6\"}}}]");
        // For a bilateral assessment the right side is still written when absent, as an explicit
        // null and not as a left-out key.
        QTest::newRow("bilateral without a right value")
            << "u1" << 7 << "0.4" << none << true
            << QByteArray("[{\"user_id\":\"u1\",\"assessment_values\":{\"7\":{\"left_value\":\"0.4\",\"right_value\":null}}}]");
        // The user id a"b\c must arrive as a\"b\\c. Pasted in without escaping, the value x"}
        // would end its text and its object too early.
        QTest::newRow("texts are escaped, not spliced")
            << "a\"b\\c" << 3 << "x\"}" << none << false
            << QByteArray("[{\"user_id\":\"a\\\"b\\\\c\",\"assessment_values\":{\"3\":\"x\\\"}\"}}]");
    }
    void submissionBody()
    {
        QFETCH(QString, userId);
        QFETCH(int, assessmentId);
        QFETCH(QString, left);
        QFETCH(std::optional<QString>, right);
        QFETCH(bool, bilateral);
        QFETCH(QByteArray, expected);
        // Status 201 counts as success just as 200 does, and a submission's answer needs no
        // "result".
        world->backend.defaultAnswer = {201, "{\"success\":true}", {}};

        const auto outcome = outcomeOf(repository().submitAssessmentValue(userId, assessmentId, left, right, bilateral));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(outcome.value, true);
        QCOMPARE(world->backend.arrivals.size(), 1);
        // The bytes are compared, not the parsed JSON, so the order of the keys and the lack of
        // blanks are part of the check.
        QCOMPARE(world->backend.arrivals.first().body, expected);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("expected"); // the failure's whole message, or a text the result's text form contains

        const QByteArray refused = "{\"success\":false}";
        const QByteArray refusedWithMessage = "{\"success\":false,\"error_message\":\"x\"}";
        // A refusal without a message falls back to "Error" and the operation's name; the rows
        // with refusedWithMessage show that "error_message" replaces that text completely.
        QTest::newRow("getAssessments refused") << "getAssessments" << 200 << refused << true << "Error getAssessments";
        QTest::newRow("getAssessment refused") << "getAssessment" << 200 << refused << true << "Error getAssessment";
        // Failure messages are compared whole, so trimming the blank at the end would break this
        // row.
        QTest::newRow("submit refused keeps the trailing blank") << "submitAssessmentValue" << 200 << refused << true
                                                                 << "Error submitAssessmentValue ";
        QTest::newRow("getAssessments refused with message") << "getAssessments" << 200 << refusedWithMessage << true << "x";
        QTest::newRow("submit refused with message") << "submitAssessmentValue" << 200 << refusedWithMessage << true << "x";
        // This operation alone turns a refusal into an empty list; the same body makes the other
        // three fail.
        QTest::newRow("stored values refused: empty list") << "getUserAssessmentsValues" << 200 << refused << false << "[]";
        // A missing "success" is a malformed answer and not a refusal, so it must not slip through
        // as an empty list.
        QTest::newRow("stored values without success: fails") << "getUserAssessmentsValues" << 200 << QByteArray("{\"result\":[]}")
                                                               << true << "The answer to GET /api/v1/assessment_values: \"success\" must be a boolean, got nothing";
        // The HTTP status goes before the body: the body that gives an empty list with status 200
        // is a failure with 500.
        QTest::newRow("stored values on HTTP 500: fails") << "getUserAssessmentsValues" << 500 << refused << true
                                                          << "GET /api/v1/assessment_values failed with HTTP status 500";
        QTest::newRow("submit on HTTP 401 fails") << "submitAssessmentValue" << 401 << QByteArray() << true
                                                  << "POST /api/v1/assessment_values failed with HTTP status 401";
        QTest::newRow("stored values decoded") << "getUserAssessmentsValues" << 200 << served('[' + storedJson() + ']') << false
                                               << "[UserAssessmentValue(id: 1, userId: u1, kinuUserId: 4, partnerId: 1, assessmentId: 12, value: 3";
        // The ids are served as 12 and then 3, so sorting them by id would put 3 first and show up
        // here.
        QTest::newRow("assessments in the backend's order")
            << "getAssessments" << 200
            << served('[' + assessmentJson(12) + ',' + assessmentJson(3) + ']') << false
            << "[Assessment(id: 12, partnerId: 1, label: Deep Squat";
        // The second item has an id but no partner_id. The whole call fails with that item's
        // error, and the good first one is not returned alone.
        QTest::newRow("one bad assessment fails the whole list")
            << "getAssessments" << 200 << served('[' + assessmentJson() + ",{\"id\":3}]") << true << "Assessment: \"partner_id\" is missing";
        QTest::newRow("one assessment decoded") << "getAssessment" << 200 << served(assessmentJson()) << false
                                                << "Assessment(id: 12, partnerId: 1, label: Deep Squat";
        QTest::newRow("one assessment given a list") << "getAssessment" << 200 << served("[]") << true << "Assessment: \"result\" must be an object, got a list";
    }
    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QString, expected);
        world->backend.defaultAnswer = {status, body, {}};

        const auto outcome = run(repository(), operation);
        QCOMPARE(outcome.failed, fails);
        // A failure must match its message exactly, while a result only has to contain the
        // expected piece, since the text forms of records are long.
        if (fails)
            QCOMPARE(outcome.message, expected);
        else
            QVERIFY2(outcome.value.contains(expected), qPrintable(outcome.value));
        // indexOf() gives -1 for a text that is not there, so this also fails if the assessment
        // with id 3 was lost.
        if (!fails && operation == QLatin1String("getAssessments"))
            QVERIFY2(outcome.value.indexOf("id: 12") < outcome.value.indexOf("Assessment(id: 3"), qPrintable(outcome.value));
    }

    void oneRepositoryForTheModulesLife()
    {
        const auto first = world->container.read(assessmentRepositoryProvider);
        // A turn of the event loop gives any deferred disposal the chance to run. The pointer in
        // "first" keeps the old repository alive meanwhile, so a new one could not have the same
        // address.
        QCoreApplication::processEvents();
        QCOMPARE(world->container.read(assessmentRepositoryProvider), first);
    }
};

// No GUI application is needed, but the event loop of a core application is, for the local server
// and the pending calls.
QTEST_GUILESS_MAIN(TestAssessmentsRepository)
#include "tst_assessments_repository.moc"
