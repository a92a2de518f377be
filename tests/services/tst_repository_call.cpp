// The repository call convention against a local server: every kind of answer, with the result or the
// message that reaches the caller.

#include "repository_call.h"
#include "test_backend.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Sent with the requests of two tests; answers() also checks that no outcome message contains it.
const QString kKey = QStringLiteral("sk_live_1a2b3c4d5e6f");

// The record that the list and single calls decode. Both fields are required, which is why an
// answer with only an id fails with "name" is missing.
struct Item {
    int id = 0;
    QString name;
    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("id", "id", &Item::id), required("name", "name", &Item::name));
        return f;
    }
    KINU_RECORD(Item)
};

// Runs one operation the way a repository would, giving its result as text or its failure's message.
Outcome<QString> run(Container &container, const QString &operation)
{
    // The operations share one path and one query, so answers() can check the arriving path
    // without knowing which of them ran.
    const QString path = QStringLiteral("/api/v1/items");
    const QueryParams query{{"user_id", "user-1"}};
    if (operation == QLatin1String("list")) {
        auto outcome = outcomeOf(api::getList<Item>(container, path, query, "Error getItems"));
        return {textOf(outcome.value), outcome.failed, outcome.message};
    }
    if (operation == QLatin1String("one")) {
        auto outcome = outcomeOf(api::getOne<Item>(container, path, query, "Error getItem"));
        return {outcome.value.toString(), outcome.failed, outcome.message};
    }
    if (operation == QLatin1String("listOrEmpty")) {
        // Takes no error text, because a refusal ("success": false) gives an empty list here
        // instead of a failure.
        auto outcome = outcomeOf(api::getListOrEmptyWhenRefused<Item>(container, path, query));
        return {textOf(outcome.value), outcome.failed, outcome.message};
    }
    if (operation == QLatin1String("value")) {
        // The reader gets the content of "result" and takes one number out of it. With "result":
        // {} the lookup gives an undefined value, which is reported as "score" must be an integer,
        // got nothing.
        auto outcome = outcomeOf(api::fetch<int>(container, ApiRequest::get(path, query), "Error getScore", [](const QJsonValue &result) {
            return JsonCodec<int>::read(result.toObject().value("score"), DecodeContext{"Score", "score"});
        }));
        return {QString::number(outcome.value), outcome.failed, outcome.message};
    }
    if (operation == QLatin1String("post")) {
        auto outcome = outcomeOf(api::post(container, path, QJsonArray{QJsonObject{{"user_id", "user-1"}}}, "Error submitItem "));
        return {textOf(outcome.value), outcome.failed, outcome.message};
    }
    // A misspelt operation in a row comes back as a failure with this text, which fits no expected
    // value, so the row fails instead of being passed over.
    return {{}, true, QStringLiteral("unknown operation ") + operation};
}

} // namespace

class TestRepositoryCall : public QObject {
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("expected"); // the result as text, or the failure's message

        // The ids run 2, 1, so a list that was sorted on the way would not match the expected
        // text.
        const QByteArray twoItems = R"({"success": true, "result": [{"id": 2, "name": "b"}, {"id": 1, "name": "a"}]})";
        QTest::newRow("list in the backend's order") << "list" << 200 << twoItems << false << "[Item(id: 2, name: b), Item(id: 1, name: a)]";
        QTest::newRow("empty list") << "list" << 200 << QByteArray(R"({"success": true, "result": []})") << false << "[]";
        QTest::newRow("one record") << "one" << 200 << QByteArray(R"({"success": true, "result": {"id": 7, "name": "x"}})")
                                    << false << "Item(id: 7, name: x)";
        QTest::newRow("a value inside the result") << "value" << 200 << QByteArray(R"({"success": true, "result": {"score": 73}})")
                                                   << false << "73";
        // A post succeeds without any "result"; its outcome is then printed as null.
        QTest::newRow("post, result not read") << "post" << 201 << QByteArray(R"({"success": true})") << false << "null";

        // Refusals arrive with status 200. Without a usable error_message (absent or null) the
        // caller gets the text passed in with the call; otherwise it gets the backend's message, a
        // number as its digits.
        QTest::newRow("refused without message") << "list" << 200 << QByteArray(R"({"success": false})") << true << "Error getItems";
        QTest::newRow("refused with null message") << "one" << 200 << QByteArray(R"({"success": false, "error_message": null})")
                                                   << true << "Error getItem";
        QTest::newRow("refused with message") << "list" << 200 << QByteArray(R"({"success": false, "error_message": "x"})") << true << "x";
        QTest::newRow("refused post keeps the trailing blank") << "post" << 200 << QByteArray(R"({"success": false})") << true
                                                               << "Error submitItem ";
        QTest::newRow("refused with a numeric message") << "value" << 200 << QByteArray(R"({"success": false, "error_message": 42})")
                                                        << true << "42";
        QTest::newRow("refusal as an empty list") << "listOrEmpty" << 200 << QByteArray(R"({"success": false})") << false << "[]";
        QTest::newRow("list or empty, served") << "listOrEmpty" << 200 << twoItems << false
                                               << "[Item(id: 2, name: b), Item(id: 1, name: a)]";

        const QString answer = QStringLiteral("The answer to GET /api/v1/items");
        QTest::newRow("success missing") << "list" << 200 << QByteArray(R"({"result": []})") << true
                                         << answer + ": \"success\" must be a boolean, got nothing";
        QTest::newRow("success as text") << "list" << 200 << QByteArray(R"({"success": "true", "result": []})") << true
                                         << answer + ": \"success\" must be a boolean, got a text";
        // Only an explicit "success": false turns into an empty list. An answer that lacks the
        // flag is broken rather than refused, and fails here as it does for a plain list.
        QTest::newRow("success missing, list or empty") << "listOrEmpty" << 200 << QByteArray(R"({"error_message": "x"})") << true
                                                        << answer + ": \"success\" must be a boolean, got nothing";
        QTest::newRow("top level a list") << "list" << 200 << QByteArray(R"([{"success": true}])") << true
                                          << answer + " must be a JSON object, got a list";
        // The parser's wording and offset are part of the compared text, so this row and the one
        // for an empty body depend on the JSON parser in use.
        QTest::newRow("not json") << "list" << 200 << QByteArray("<html>oops</html>") << true
                                  << answer + " is not JSON (illegal value at offset 1)";
        QTest::newRow("empty body") << "one" << 200 << QByteArray() << true << answer + " is not JSON (illegal value at offset 0)";

        // The body is a perfectly good list, which shows that the status decides and not the body.
        // In the next row the message boom is left out for the same reason.
        QTest::newRow("401 whatever the body") << "list" << 401 << twoItems << true << "GET /api/v1/items failed with HTTP status 401";
        QTest::newRow("500") << "one" << 500 << QByteArray(R"({"success": false, "error_message": "boom"})") << true
                             << "GET /api/v1/items failed with HTTP status 500";
        QTest::newRow("401 on a post") << "post" << 401 << QByteArray() << true << "POST /api/v1/items failed with HTTP status 401";

        // The first item is valid and the second is not: one bad record fails the whole call, and
        // the caller gets no shortened list.
        QTest::newRow("record with a mistyped key") << "list" << 200
                                                    << QByteArray(R"({"success": true, "result": [{"id": 1, "name": "a"}, {"id": "2", "name": "b"}]})")
                                                    << true << "Item: \"id\" must be an integer, got a text";
        QTest::newRow("record with a missing key") << "one" << 200 << QByteArray(R"({"success": true, "result": {"id": 1}})") << true
                                                   << "Item: \"name\" is missing";
        // Errors in a list name it "list", with an index for an item, while the error for a single
        // record uses the key "result"; these rows fix both wordings.
        QTest::newRow("list item not an object") << "list" << 200 << QByteArray(R"({"success": true, "result": [1]})") << true
                                                 << "Item: \"list[0]\" must be an object, got a number";
        QTest::newRow("list result missing") << "list" << 200 << QByteArray(R"({"success": true})") << true
                                             << "Item: \"list\" must be a list, got nothing";
        QTest::newRow("object result is a list") << "one" << 200 << QByteArray(R"({"success": true, "result": []})") << true
                                                 << "Item: \"result\" must be an object, got a list";
        QTest::newRow("value missing") << "value" << 200 << QByteArray(R"({"success": true, "result": {}})") << true
                                       << "Score: \"score\" must be an integer, got nothing";
    }
    // Serves one prepared answer per row to one operation, then checks the outcome and what
    // arrived at the backend: a single request, even after a 401 or 500, on the expected path and
    // with the key in the authorization header.
    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QString, expected);

        TestBackend backend;
        QVERIFY(backend.isListening());
        backend.defaultAnswer = {status, body, {}};
        // Declared after the backend, so it is destroyed before it, and the client side is gone
        // before the server is.
        Container container;
        setKeys(container, backend.baseUrl(), kKey);

        const Outcome<QString> outcome = run(container, operation);
        QCOMPARE(outcome.failed, fails);
        QCOMPARE(fails ? outcome.message : outcome.value, expected);
        QVERIFY(!outcome.message.contains(kKey));

        QCOMPARE(backend.arrivals.size(), 1); // never retried
        QCOMPARE(backend.arrivals[0].url.path(), QStringLiteral("/api/v1/items"));
        QCOMPARE(backend.arrivals[0].authorization, "Apikey " + kKey.toUtf8());
    }

    void clientProblemsBecomeTheOneFailure()
    {
        // No address yet (the keys' default): the failure reaches the caller as a KinuException with a clear text.
        Container container;
        // No setKeys() comes before this, so the address is still empty. The caller gets the same
        // kind of outcome as for a bad answer and needs no second way of handling errors.
        const auto outcome = outcomeOf(api::getList<Item>(container, "/api/v1/items", {}, "Error getItems"));
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.message, QStringLiteral("The backend address (apiBaseUrl) is empty"));
    }

    // Changes address and key between calls on one container. A client kept from the first call
    // would leave three arrivals at the first backend; expected are one there and two at the
    // second, both with the new key.
    void everyCallTakesTheClientOfItsMoment()
    {
        TestBackend first;
        TestBackend second;
        Container container;
        setKeys(container, first.baseUrl(), QStringLiteral("key-one"));
        QVERIFY(!outcomeOf(api::getList<Item>(container, "/api/v1/items", {}, "Error getItems")).failed);
        setKeys(container, second.baseUrl(), QStringLiteral("key-two"));
        QVERIFY(!outcomeOf(api::getList<Item>(container, "/api/v1/items", {}, "Error getItems")).failed);
        QVERIFY(!outcomeOf(api::getList<Item>(container, "/api/v1/items", {}, "Error getItems")).failed);

        QCOMPARE(first.arrivals.size(), 1);
        QCOMPARE(second.arrivals.size(), 2);
        for (const auto &arrival : std::as_const(second.arrivals))
            QCOMPARE(arrival.authorization, QByteArray("Apikey key-two"));
    }

    void overlappingCallsAreIndependent()
    {
        TestBackend backend;
        // The two paths give opposite results, so an outcome handed to the wrong call would show
        // in the checks for both.
        backend.answerAt("/api/v1/a", {200, R"({"success": true, "result": [{"id": 1, "name": "a"}]})", {}});
        backend.answerAt("/api/v1/b", {200, R"({"success": false, "error_message": "no b"})", {}});
        Container container;
        setKeys(container, backend.baseUrl(), kKey);

        // Both calls are made before either is waited for, so that they overlap; waiting for a
        // before starting b would turn the test into two separate calls.
        auto a = captureOutcome(api::getList<Item>(container, "/api/v1/a", {}, "Error a"));
        auto b = captureOutcome(api::getList<Item>(container, "/api/v1/b", {}, "Error b"));
        const auto outcomeA = QCoro::waitFor(a);
        const auto outcomeB = QCoro::waitFor(b);
        QVERIFY2(!outcomeA.failed, qPrintable(outcomeA.message));
        QCOMPARE(outcomeA.value, (QList<Item>{Item{1, "a"}}));
        QVERIFY(outcomeB.failed);
        QCOMPARE(outcomeB.message, QStringLiteral("no b"));
    }
};

QTEST_GUILESS_MAIN(TestRepositoryCall)
#include "tst_repository_call.moc"
