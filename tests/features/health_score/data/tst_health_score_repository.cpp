// The health score repository against a local HTTP server: what each call sends, what it reads from the answer,
// and the messages of its failures.

#include "health_score_repository.h"
#include "services/test_backend.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// These paths are compared with the encoded path of the arriving request, so they must match it
// character for character.
const QString kScorePath = QStringLiteral("/api/v1/movement_health/score");
const QString kFlagsPath = QStringLiteral("/api/v1/body_segments/user_body_flags");

// One operation by name for this user, its result as text (or its failure's message).
Outcome<QString> run(IHealthScoreRepository &repository, const QString &operation, const QString &userId = QStringLiteral("u1"))
{
    // Any name other than "score" runs the flags call, so a misspelt operation in a table row
    // would test the flags. Both results become text, 72 as "72" for instance, which lets one
    // "expected" column serve both calls.
    if (operation == QLatin1String("score")) {
        auto o = outcomeOf(repository.getUserHealthScore(userId));
        return {QString::number(o.value), o.failed, o.message};
    }
    auto o = outcomeOf(repository.getUserBodyFlags(userId));
    return {textOf(o.value), o.failed, o.message};
}

} // namespace

// QtTest runs init() and cleanup() around every data row, so each row gets its own server and
// container. Recorded arrivals and prepared answers therefore cannot leak from one row into the
// next.
class TestHealthScoreRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackWorld> world;

    IHealthScoreRepository &repository() { return *world->container.read(healthScoreRepositoryProvider); }

private slots:
    void init()
    {
        world = std::make_unique<LoopbackWorld>();
        // A failed check in init() makes QtTest skip the row, so no request is sent to a server
        // that does not listen.
        QVERIFY(world->backend.isListening());
    }
    void cleanup() { world.reset(); }

    // The user id travels as the query parameter "user_id" (encoded), never in the path.
    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::newRow("score") << "score" << kScorePath;
        QTest::newRow("flags") << "flags" << kFlagsPath;
    }
    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        // Only the score path gets an answer of its own here; the flags row relies on the
        // backend's default one. Both must decode, since the outcome is checked before the
        // request.
        world->backend.answerAt(kScorePath, {200, R"({"success":true,"result":{}})", {}});
        // The id holds characters with a meaning in URLs, a space and a non-ASCII letter. Sent
        // unencoded, its "&" would split it into two query items, "?" and "=" would be ambiguous,
        // and the checks below would no longer see one item with the whole id.
        const QString userId = QStringLiteral("u/1?&x=2 é");

        const auto outcome = run(repository(), operation, userId);
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        // Exactly one request is expected, and the check also guards the first() below against an
        // empty list.
        QCOMPARE(world->backend.arrivals.size(), 1);
        const auto &arrival = world->backend.arrivals.first();
        QCOMPARE(arrival.method, QHttpServerRequest::Method::Get);
        // Compared in encoded form, so an id that slipped into the path would show up, even as an
        // escape such as %2F.
        QCOMPARE(arrival.url.path(QUrl::FullyEncoded), path);
        QCOMPARE(arrival.authorization, QByteArray("Apikey key-1"));
        QCOMPARE(arrival.query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(arrival.query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), userId);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("expected"); // the result's text, or the failure's whole message

        const QByteArray flag = R"({"body_segment_id":5,"status":"RED","label":"Hips"})";
        QTest::newRow("score absent gives 0") << "score" << 200 << QByteArray(R"({"success":true,"result":{}})") << false << "0";
        QTest::newRow("score null gives 0") << "score" << 200 << QByteArray(R"({"success":true,"result":{"movement_health_score":null}})")
                                            << false << "0";
        QTest::newRow("score 72") << "score" << 200 << QByteArray(R"({"success":true,"result":{"movement_health_score":72}})") << false
                                  << "72";
        // A number written as text is not converted: "72" is an error, whereas an absent or null
        // score counts as 0.
        QTest::newRow("score as text fails") << "score" << 200 << QByteArray(R"({"success":true,"result":{"movement_health_score":"72"}})")
                                             << true << R"(MovementHealthScore: "movement_health_score" must be an integer, got a text)";
        QTest::newRow("score result a list fails") << "score" << 200 << QByteArray(R"({"success":true,"result":[]})") << true
                                                   << R"(MovementHealthScore: "result" must be an object, got a list)";
        // A refusal arrives with HTTP status 200 and is recognised by "success" alone. Without an
        // "error_message" the text falls back to one naming the call; the next row shows the
        // backend's own message taking its place.
        QTest::newRow("score refused") << "score" << 200 << QByteArray(R"({"success":false})") << true << "Error getUserHealthScore";
        QTest::newRow("score refused with message") << "score" << 200 << QByteArray(R"({"success":false,"error_message":"no user"})")
                                                    << true << "no user";
        QTest::newRow("score on HTTP 500") << "score" << 500 << QByteArray() << true
                                           << "GET /api/v1/movement_health/score failed with HTTP status 500";
        QTest::newRow("flags empty") << "flags" << 200 << QByteArray(R"({"success":true,"result":[]})") << false << "[]";
        // Segment 7 comes before segment 5 in the answer and must stay there; a repository that
        // sorted by id would fail this row.
        QTest::newRow("flags in the backend's order")
            << "flags" << 200
            << QByteArray(R"({"success":true,"result":[{"body_segment_id":7,"status":"GREEN","label":"Ankles"},)" + flag + "]}")
            << false
            << "[UserBodyFlag(bodySegmentId: 7, status: GREEN, label: Ankles), UserBodyFlag(bodySegmentId: 5, status: RED, label: Hips)]";
        // The first flag is valid and the second has the id "6" as text. The call fails instead of
        // returning the one good flag, so callers never get a partial list here.
        QTest::newRow("a flag with a text id fails the whole list")
            << "flags" << 200
            << QByteArray(R"({"success":true,"result":[)" + flag + R"(,{"body_segment_id":"6","status":"RED","label":"Knees"}]})")
            << true << R"(UserBodyFlag: "body_segment_id" must be an integer, got a text)";
        QTest::newRow("flags refused") << "flags" << 200 << QByteArray(R"({"success":false})") << true << "Error getUserBodyFlags";
        // The message speaks of "list", not of "result" as the score's does. Failure texts are
        // compared whole, so the difference matters.
        QTest::newRow("flags result an object fails") << "flags" << 200 << QByteArray(R"({"success":true,"result":{}})") << true
                                                      << R"(UserBodyFlag: "list" must be a list, got an object)";
    }
    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QString, expected);
        // Set as the default answer, it serves either path, so a row needs no path of its own. It
        // must be in place before run() sends the request.
        world->backend.defaultAnswer = {status, body, {}};

        const auto outcome = run(repository(), operation);
        QCOMPARE(outcome.failed, fails);
        // Whether the call failed is checked first, because that decides which text is compared:
        // the message for a failure, the result otherwise.
        QCOMPARE(fails ? outcome.message : outcome.value, expected);
    }

    // Released as soon as nothing uses it: each use gets a repository made for it.
    void releasedWhenUnused()
    {
        // The weak pointer does not keep the repository alive, and the shared pointer it is made
        // from is gone after this statement. The container's release is given a turn of the event
        // loop before the check.
        std::weak_ptr<IHealthScoreRepository> first = world->container.read(healthScoreRepositoryProvider);
        QCoreApplication::processEvents();
        QVERIFY(first.expired());
    }
};

QTEST_GUILESS_MAIN(TestHealthScoreRepository)
#include "tst_health_score_repository.moc"
