// The HTTP client and its holders: address, authorization header, encoding of paths and queries, bodies,
// key changes, and failures that never carry the key.

#include "api_client.h"
#include "kinu_exception.h"
#include "test_backend.h"

#include <QTcpServer>
#include "support/closed_port.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Distinctive enough that finding it in a failure message could only mean the key leaked;
// noConnectionFailsWithoutAddressOrKey searches for exactly this text.
const QString kKey = QStringLiteral("sk_live_9f8e7d6c5b4a");

// Starts at the call, as QCoro tasks do, so the client is picked from the keys in force at that
// moment. The container is not touched after the first suspension, so it may even be destroyed
// while the request runs. The request is taken by value because a reference to a caller's
// temporary would dangle once the coroutine suspends.
QCoro::Task<QByteArray> sendWithCurrentKeys(Container &container, ApiRequest request)
{
    // The local lives in the coroutine frame and so keeps the client until the answer is in.
    const auto client = container.read(httpClientProvider);
    co_return co_await client->send(std::move(request));
}

// One pass of the event loop, enough for the container to drop a provider that nobody listens to
// any more.
void endOfTurn() { QCoreApplication::processEvents(); }

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Tests share no state: each one builds its own server and container. Where both are
// locals the server is declared first, so the container is destroyed before it.
class TestApiClient : public QObject {
    Q_OBJECT

private slots:
    // The base address may end in a slash or not, and its own path must survive. "/backend/" and
    // "/api/v1/assessments" have to meet in exactly one slash, and plain URL resolution would not
    // do, since an absolute path replaces "/backend" altogether.
    void joinsBaseAddressAndSendsAuthorization_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("bare host") << "" << "/api/v1/assessments";
        QTest::newRow("trailing slash") << "/" << "/api/v1/assessments";
        QTest::newRow("base with a path") << "/backend" << "/backend/api/v1/assessments";
        QTest::newRow("base with a path and slash") << "/backend/" << "/backend/api/v1/assessments";
    }
    void joinsBaseAddressAndSendsAuthorization()
    {
        QFETCH(QString, basePath);
        QFETCH(QString, expectedPath);
        TestBackend backend;
        // A failed listen leaves port 0; stopping here shows that as a setup problem and not as a
        // refused connection later.
        QVERIFY(backend.isListening());
        Container container;
        setKeys(container, backend.baseUrl() + basePath, kKey);

        const auto outcome = outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessments")));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(outcome.value, QByteArray(R"({"success": true, "result": []})"));
        QCOMPARE(backend.arrivals.size(), 1);
        const auto &arrival = backend.arrivals.first();
        QCOMPARE(arrival.method, QHttpServerRequest::Method::Get);
        QCOMPARE(arrival.url.path(), expectedPath);
        // hasQuery() is true even for a bare "?", so this also rules out an empty query being
        // appended to a request without parameters.
        QVERIFY(!arrival.url.hasQuery());
        QCOMPARE(arrival.authorization, "Apikey " + kKey.toUtf8());
    }

    void keyChangeReachesTheNextRequest()
    {
        // Two servers, because the address and the key change together: the arrival counts show
        // where each request went, and the headers show which key it carried.
        TestBackend first;
        TestBackend second;
        Container container;
        setKeys(container, first.baseUrl(), QStringLiteral("key-one"));
        auto before = outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessments")));
        QVERIFY2(!before.failed, qPrintable(before.message));

        setKeys(container, second.baseUrl(), QStringLiteral("key-two"));
        auto after = outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessments")));
        QVERIFY2(!after.failed, qPrintable(after.message));

        QCOMPARE(first.arrivals.size(), 1);
        QCOMPARE(first.arrivals[0].authorization, QByteArray("Apikey key-one"));
        QCOMPARE(second.arrivals.size(), 1);
        QCOMPARE(second.arrivals[0].authorization, QByteArray("Apikey key-two"));
    }

    void keyChangeWithinOneTurnIsNotMissed()
    {
        // Both requests start before the event loop runs again, so the first client would still be held.
        TestBackend first;
        TestBackend second;
        Container container;
        setKeys(container, first.baseUrl(), QStringLiteral("key-one"));
        // The task runs up to its first suspension right here, so "/a" has already taken the
        // client for key-one when the next line changes the keys. No event loop pass lies between
        // the two requests, so nothing has had a chance to release that client.
        auto a = captureOutcome(sendWithCurrentKeys(container, ApiRequest::get("/a")));
        setKeys(container, second.baseUrl(), QStringLiteral("key-two"));
        auto b = captureOutcome(sendWithCurrentKeys(container, ApiRequest::get("/b")));
        // Both requests are already under way, so the order of waiting does not matter. Failures
        // were captured inside the tasks, which lets waitFor return even if one of them fails.
        const auto outcomeA = QCoro::waitFor(a);
        const auto outcomeB = QCoro::waitFor(b);
        QVERIFY2(!outcomeA.failed && !outcomeB.failed, qPrintable(outcomeA.message + outcomeB.message));

        QCOMPARE(first.arrivals.size(), 1);
        QCOMPARE(first.arrivals[0].url.path(), QStringLiteral("/a"));
        QCOMPARE(first.arrivals[0].authorization, QByteArray("Apikey key-one"));
        QCOMPARE(second.arrivals.size(), 1);
        QCOMPARE(second.arrivals[0].url.path(), QStringLiteral("/b"));
        QCOMPARE(second.arrivals[0].authorization, QByteArray("Apikey key-two"));
    }

    // The user's token goes with every request while the host's keys carry one; keys without one (another user)
    // send none, and a fresh token reaches the next request.
    void userTokenGoesWithEveryRequestOfItsKeys()
    {
        TestBackend backend;
        Container container;
        setKeys(container, backend.baseUrl(), kKey, QStringLiteral("eyJ.first.token"));
        QVERIFY(!outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/a"))).failed);
        // A POST is included so that the header is checked on more than one kind of request.
        QVERIFY(!outcomeOf(sendWithCurrentKeys(container, ApiRequest::post("/b", JsonBody::fromText(QByteArrayLiteral("[]"))))).failed);
        setKeys(container, backend.baseUrl(), kKey, QStringLiteral("eyJ.fresh.token"));
        QVERIFY(!outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/c"))).failed);
        // Leaving out the last argument sets an empty user token while the API key stays the same,
        // as the last two checks expect.
        setKeys(container, backend.baseUrl(), kKey);
        QVERIFY(!outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/d"))).failed);

        QCOMPARE(backend.arrivals.size(), 4);
        QCOMPARE(backend.arrivals[0].userToken, QByteArray("eyJ.first.token"));
        QCOMPARE(backend.arrivals[1].userToken, QByteArray("eyJ.first.token"));
        QCOMPARE(backend.arrivals[2].userToken, QByteArray("eyJ.fresh.token"));
        // A header that did not arrive reads as an empty byte array.
        QCOMPARE(backend.arrivals[3].userToken, QByteArray());
        QCOMPARE(backend.arrivals[3].authorization, "Apikey " + kKey.toUtf8());
    }

    void clientIsMadeAfreshButSharesOneNetworkManager()
    {
        Container container;
        // Nothing is sent in this test, so the address only has to be acceptable to the client and
        // no server needs to listen there.
        setKeys(container, QStringLiteral("http://127.0.0.1:1"), kKey);
        // Kept until the end of the test: while this client is alive, the second one cannot be
        // allocated at the same address, so comparing the pointers really proves a new object.
        // Holding it does not keep the provider's entry in the container, as the exists() check
        // shows.
        const auto first = container.read(httpClientProvider);
        endOfTurn();
        QVERIFY(!container.exists(httpClientProvider)); // released once nothing holds it
        const auto second = container.read(httpClientProvider);
        QVERIFY(first != second);
        // Compared by address with the manager inside both clients, since a manager of its own for
        // each client would give up the reuse of open connections between requests.
        const auto network = container.read(networkAccessManagerProvider);
        QCOMPARE(&first->network(), network.get());
        QCOMPARE(&second->network(), network.get());
    }

    // Each value would be altered by a different encoding mistake. A bare "&" would split the item
    // in two, "#" would cut the query off, and the literal "%20" has to travel as "%2520", or the
    // server would decode it to a blank.
    void queryValuesArriveIntact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "u1";
        QTest::newRow("blanks") << "John Smith  jr";
        QTest::newRow("delimiters") << "a&b=c;d?e#f/g";
        QTest::newRow("plus and percent") << "1+1=2 %20 100%";
        QTest::newRow("unicode") << QString::fromUtf8("Zoë Łódź 東京 🙂");
        QTest::newRow("empty") << "";
    }
    void queryValuesArriveIntact()
    {
        QFETCH(QString, value);
        TestBackend backend;
        Container container;
        setKeys(container, backend.baseUrl(), kKey);

        const auto outcome = outcomeOf(sendWithCurrentKeys(
            container, ApiRequest::get("/api/v1/assessment_values", {{"user_id", value}, {"tags", "recommended"}})));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(backend.arrivals.size(), 1);
        const QUrlQuery &query = backend.arrivals[0].query;
        // Two items means that no delimiter inside the value created a third and that an empty
        // value was not dropped. The second point matters because a missing item also reads as an
        // empty string, so the comparison below could not notice it.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue("user_id", QUrl::FullyDecoded), value);
        QCOMPARE(query.queryItemValue("tags", QUrl::FullyDecoded), QStringLiteral("recommended"));
    }

    // An id must fill one path segment whatever it contains: in "a/b?c#d" the slash becomes %2F,
    // the question mark %3F and the hash %23. A percent sign is itself encoded as %25, so that it
    // does not start an escape. The dots row expects ".." to stay in place and not to be collapsed
    // into the parent path.
    void pathSegmentsStayOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expectedEncodedPath");
        QTest::newRow("number") << "42" << "/api/v1/assessments/42";
        QTest::newRow("slash and query marks") << "a/b?c#d" << "/api/v1/assessments/a%2Fb%3Fc%23d";
        QTest::newRow("blank and percent") << "x y%" << "/api/v1/assessments/x%20y%25";
        QTest::newRow("dots") << ".." << "/api/v1/assessments/..";
    }
    void pathSegmentsStayOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, expectedEncodedPath);
        Container container;
        setKeys(container, QStringLiteral("https://backend.example"), kKey);
        // Only the address is computed, without sending anything, so a host that does not exist
        // will do.
        const QUrl url = container.read(httpClientProvider)->urlFor(ApiRequest::get("/api/v1/assessments/" + pathSegment(id)));
        // Compared in encoded form because the decoded path would show %2F as a plain slash and
        // hide the difference between one segment and two.
        QCOMPARE(url.path(QUrl::FullyEncoded), expectedEncodedPath);
        QCOMPARE(url.host(), QStringLiteral("backend.example"));
    }

    void integerPathSegmentArrives()
    {
        TestBackend backend;
        Container container;
        setKeys(container, backend.baseUrl(), kKey);
        const auto outcome = outcomeOf(sendWithCurrentKeys(
            container, ApiRequest::get("/api/v1/workout_templates/" + pathSegment(17) + "/generate_workout")));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        // A successful outcome means the server answered, so there is an arrival to look at.
        QCOMPARE(backend.arrivals[0].url.path(), QStringLiteral("/api/v1/workout_templates/17/generate_workout"));
    }

    void postBodyArrivesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("expectedBody");
        // Built from a QJsonObject: compact, keys in alphabetical order.
        const QJsonArray built{QJsonObject{{"user_id", QString::fromUtf8("Zoë & co")},
                                           {"assessment_values", QJsonObject{{"7", QJsonObject{{"left_value", "0.4"}, {"right_value", QJsonValue()}}}}}}};
        // The expected text is spelled out by hand to pin the serialised form: "assessment_values"
        // comes before "user_id" although it was listed second, the default QJsonValue becomes
        // null, and the accented letter stays as UTF-8 without being escaped.
        QTest::newRow("built") << JsonBody(built).bytes()
                               << QByteArray(R"([{"assessment_values":{"7":{"left_value":"0.4","right_value":null}},"user_id":"Zoë & co"}])");
        // Written by hand: sent unchanged, key order and spacing included.
        const QByteArray text = R"([{"user_id": "u1", "assessment_values": {"12": "3"}}])";
        // Parsing and writing this text again would drop the blanks and move "assessment_values"
        // to the front, so equality shows that fromText keeps the original bytes.
        QTest::newRow("text") << JsonBody::fromText(text).bytes() << text;
    }
    void postBodyArrivesByteForByte()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, expectedBody);
        TestBackend backend;
        Container container;
        setKeys(container, backend.baseUrl(), kKey);

        // The bytes of the "built" row pass through fromText as well, which must leave them as
        // they are; both rows therefore take the same way to the server.
        const auto outcome = outcomeOf(
            sendWithCurrentKeys(container, ApiRequest::post("/api/v1/assessment_values", JsonBody::fromText(sent))));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(backend.arrivals.size(), 1);
        const auto &arrival = backend.arrivals[0];
        QCOMPARE(arrival.method, QHttpServerRequest::Method::Post);
        QCOMPARE(arrival.url.path(), QStringLiteral("/api/v1/assessment_values"));
        QCOMPARE(arrival.body, expectedBody);
        QCOMPARE(arrival.contentType, QByteArray("application/json"));
        QCOMPARE(arrival.authorization, "Apikey " + kKey.toUtf8());
    }

    // The part in brackets is the error text and offset from Qt's JSON parser, so these rows
    // depend on its wording. "42" is refused because QJsonDocument takes only an object or an
    // array at the top level.
    void bodyTextMustBeJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("not json") << QByteArray("{user_id: u1}") << "The request body is not JSON (unterminated object at offset 2)";
        QTest::newRow("bare value") << QByteArray("42") << "The request body is not JSON (illegal value at offset 1)";
    }
    void bodyTextMustBeJson()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expectedMessage);
        try {
            JsonBody::fromText(text);
            // QFAIL records the failure and returns without throwing, so the handler below does
            // not swallow it. An exception of another type would escape and fail the test too.
            QFAIL("accepted a body that is not a JSON object or array");
        } catch (const KinuException &e) {
            QCOMPARE(e.message(), expectedMessage);
        }
    }

    void redirectIsFollowed()
    {
        TestBackend backend;
        // The Location is relative, so the client has to resolve it against the address of the
        // first request.
        backend.answerAt("/old", {302, {}, "/new"});
        backend.answerAt("/new", {200, R"({"moved": true})", {}});
        Container container;
        setKeys(container, backend.baseUrl(), kKey);

        const auto outcome = outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/old")));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(outcome.value, QByteArray(R"({"moved": true})"));
        // The redirect target is asked once, with the key. Qt 6.4's client now and then sends the first GET a second
        // time on a second connection before the redirect (seen under CPU load, with no code of ours in between);
        // repeating an idempotent request is allowed HTTP, so the test counts what the module itself decides.
        QVERIFY(backend.arrivals.size() >= 2);
        QCOMPARE(backend.arrivals.last().url.path(), QStringLiteral("/new"));
        QCOMPARE(backend.arrivals.last().authorization, "Apikey " + kKey.toUtf8());
        // Everything before the last arrival must be a GET for "/old", so a second request to
        // "/new" would fail here. With arrivals /old, /old, /new the loop checks indexes 0 and 1
        // and leaves the last to the lines above.
        for (qsizetype i = 0; i + 1 < backend.arrivals.size(); ++i) {
            QCOMPARE(backend.arrivals[i].url.path(), QStringLiteral("/old"));
            QCOMPARE(backend.arrivals[i].method, QHttpServerRequest::Method::Get);
        }
    }

    void unusableKeysFailBeforeSending_data()
    {
        QTest::addColumn<QString>("apiBaseUrl");
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("expectedMessage");
        const QString noAddress = QStringLiteral("The backend address (apiBaseUrl) is empty");
        const QString badAddress = QStringLiteral("The backend address (apiBaseUrl) is not an absolute http or https address");
        QTest::newRow("empty") << "" << kKey << noAddress;
        // Blanks count as no address at all, hence the same message as for an empty one.
        QTest::newRow("blank") << "   " << kKey << noAddress;
        QTest::newRow("no scheme") << "backend.example/api" << kKey << badAddress;
        QTest::newRow("other scheme") << "ftp://backend.example" << kKey << badAddress;
        QTest::newRow("no host") << "http://" << kKey << badAddress;
        QTest::newRow("with a query") << "https://backend.example/?token=abc" << kKey << badAddress;
        // A carriage return and line feed end a header line, so the text after them would be sent
        // as a header of its own.
        QTest::newRow("line break in key") << "https://backend.example" << "abc\r\nX-Injected: 1"
                                           << "The API key contains control characters and cannot be sent";
        QTest::newRow("line break in the user token") << "https://backend.example" << kKey
                                                      << "The user token contains control characters and cannot be sent";
    }
    void unusableKeysFailBeforeSending()
    {
        QFETCH(QString, apiBaseUrl);
        QFETCH(QString, apiKey);
        QFETCH(QString, expectedMessage);
        Container container;
        // The row's tag decides, not its address: "with a query" has "token" in its address but
        // not in its tag, so it gets no user token. A new row with "token" in its tag would get
        // the bad one.
        const bool badToken = QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("token"));
        setKeys(container, apiBaseUrl, apiKey, badToken ? QStringLiteral("eyJ.a\r\nX-Injected: 1") : QString());
        const auto outcome = outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessments")));
        QVERIFY(outcome.failed);
        // Matching the exact text shows that the client's own check refused the keys; a failed
        // connection would give a different message.
        QCOMPARE(outcome.message, expectedMessage);
    }

    void failedStatusNamesRequestButNoSecret_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        // Not in the 4xx or 5xx range, so a check for statuses of 400 and above would let it pass
        // as a success.
        QTest::newRow("304 not modified") << 304;
    }
    void failedStatusNamesRequestButNoSecret()
    {
        QFETCH(int, status);
        TestBackend backend;
        // The body claims success in every row, so the failure can come only from the status.
        backend.defaultAnswer = {status, R"({"success": true, "result": []})", {}};
        Container container;
        setKeys(container, backend.baseUrl(), kKey);
        const auto outcome = outcomeOf(
            sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessment_values", {{"user_id", "user-1"}})));
        QVERIFY(outcome.failed);
        // The whole message is compared, which leaves no room for the query with its user id or
        // for the key.
        QCOMPARE(outcome.message, QStringLiteral("GET /api/v1/assessment_values failed with HTTP status %1").arg(status));
    }

    // A backend that takes the request and never answers: the request fails at the client's timeout, counted on
    // the module's clock, and not a moment before.
    void aStalledRequestFailsAtTheTimeout_data()
    {
        QTest::addColumn<qint64>("timeoutMs"); // 0: the default
        QTest::addColumn<qint64>("expectedMs");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("default") << 0ll << 60000ll << "GET /api/v1/assessments failed: no answer within 60 seconds";
        QTest::newRow("set to 2.5 s") << 2500ll << 2500ll << "GET /api/v1/assessments failed: no answer within 2.5 seconds";
    }
    void aStalledRequestFailsAtTheTimeout()
    {
        QFETCH(qint64, timeoutMs);
        QFETCH(qint64, expectedMs);
        QFETCH(QString, expectedMessage);
        TestBackend backend;
        backend.stallAt("/api/v1/assessments");
        std::vector<Override> overrides;
        // With 0 no override is added, so the first row tests the provider's own default and not a
        // value set by the test.
        if (timeoutMs > 0)
            overrides.push_back(Override::value(requestTimeoutProvider, Millis(timeoutMs)));
        Container container(std::move(overrides), std::make_unique<VirtualClock>());
        // The cast holds because the container was given a VirtualClock on the line before; it
        // owns the clock, so the reference is good for as long as the container lives.
        auto &clock = static_cast<VirtualClock &>(container.clock());
        setKeys(container, backend.baseUrl(), kKey);

        std::optional<Outcome<QByteArray>> outcome;
        // A coroutine lambda keeps its captures in the closure object and not in the coroutine
        // frame. It needs a name that outlives the task; calling a temporary lambda would leave
        // the references dangling after the first suspension.
        auto run = [&]() -> QCoro::Task<> {
            outcome = co_await captureOutcome(sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessments")));
        };
        // Started but not waited for: waitFor would block here for good, since virtual time moves
        // only when the test advances it.
        auto task = run();
        // The request must have reached the server before time moves, so that what runs out is the
        // wait for an answer.
        QTRY_COMPARE(backend.arrivals.size(), 1);
        // Stops one millisecond short, at 59999 for the default and 2499 for the override. The
        // event pass after it lets a timeout that fired too early show itself before the check.
        clock.advance(Millis(expectedMs - 1));
        QCoreApplication::processEvents();
        QVERIFY(!outcome);
        clock.advance(Millis(1));
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(outcome->failed);
        QCOMPARE(outcome->message, expectedMessage);
    }

    // An answer that comes in time is not cut off by a timer left behind.
    void anAnswerInTimeEndsTheTimer()
    {
        TestBackend backend;
        Container container({}, std::make_unique<VirtualClock>());
        auto &clock = static_cast<VirtualClock &>(container.clock());
        setKeys(container, backend.baseUrl(), kKey);
        const auto outcome = outcomeOf(sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessments")));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        // Virtual time never moved, so the timer cannot have run out; an empty clock means the
        // answer cancelled it.
        QCOMPARE(clock.pendingCount(), 0);
    }

    // The module may close while a request runs: the request's end, coming later, must not reach for the closed
    // module's clock to stop its timer.
    void aRequestOutlivingItsContainerEndsQuietly()
    {
        // Both sit on the heap so that the test can end them in its own order, the container first
        // while the request is still open.
        auto backend = std::make_unique<TestBackend>();
        backend->stallAt("/api/v1/assessments");
        auto container = std::make_unique<Container>();
        setKeys(*container, backend->baseUrl(), kKey);
        std::optional<Outcome<QByteArray>> outcome;
        auto run = [&]() -> QCoro::Task<> {
            outcome = co_await captureOutcome(sendWithCurrentKeys(*container, ApiRequest::get("/api/v1/assessments")));
        };
        auto task = run();
        // Without this wait the container could be gone before the request was out, and the case
        // would not be tested.
        QTRY_COMPARE(backend->arrivals.size(), 1);
        container.reset();
        backend.reset(); // the connection closes, and the request ends
        QTRY_VERIFY(outcome.has_value());
        // Only the failure itself is required; the message depends on how the connection ends.
        QVERIFY(outcome->failed);
    }

    void noConnectionFailsWithoutAddressOrKey()
    {
        // A port bound by no listener: connections are refused.
        const ClosedPort closed;
        QVERIFY(closed.isBound());
        const quint16 port = closed.port();

        Container container;
        setKeys(container, QStringLiteral("http://127.0.0.1:%1").arg(port), kKey);
        const auto outcome = outcomeOf(
            sendWithCurrentKeys(container, ApiRequest::get("/api/v1/assessment_values", {{"user_id", "secret-user"}})));
        QVERIFY(outcome.failed);
        // The message names method and path but stops before the query, which is where
        // "secret-user" sits.
        QVERIFY2(outcome.message.startsWith(QStringLiteral("GET /api/v1/assessment_values failed: ")), qPrintable(outcome.message));
        // The reason has to survive even though the details are left out; case is ignored because
        // the wording comes from below the client.
        QVERIFY2(outcome.message.contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(outcome.message));
        QVERIFY(!outcome.message.contains(kKey));
        QVERIFY(!outcome.message.contains(QString::number(port)));
        QVERIFY(!outcome.message.contains(QStringLiteral("secret-user")));
    }
};

// Creates a QCoreApplication, which the network classes and the event loop need, without asking
// for a display. The moc include after it is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
