// The workout repository against a local HTTP server: each call's path and query as they arrive, what it reads
// from the answer, and the messages of its failures.

#include "fixtures.h"
#include "services/test_backend.h"
#include "workout_repository.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Wraps JSON text as the result of a successful answer by plain joining, so the argument must be
// complete JSON itself: served("[]") gives {"success":true,"result":[]}. Refusals carry no result,
// so their rows write the whole body out.
QByteArray served(const QByteArray &result) { return "{\"success\":true,\"result\":" + result + '}'; }

// One repository operation by name, its result as text (or its failure's message).
Outcome<QString> run(IWorkoutRepository &repository, const QString &operation)
{
    // Every branch turns its own result type into text, so rows of different operations can share
    // one test body and one column of expected text. The failed flag and the message pass through
    // unchanged.
    if (operation == QLatin1String("templates")) {
        auto o = outcomeOf(repository.getPregeneratedWorkouts());
        return {textOf(o.value), o.failed, o.message};
    }
    if (operation == QLatin1String("recommended")) {
        auto o = outcomeOf(repository.getPregeneratedWorkouts(QStringLiteral("recommended")));
        return {textOf(o.value), o.failed, o.message};
    }
    // The user id holds a space and an ampersand. Sent unencoded, the ampersand would end the
    // user_id value and start a second parameter named x.
    if (operation == QLatin1String("generate")) {
        auto o = outcomeOf(repository.getWorkout(QStringLiteral("u 1&x"), 42));
        return {o.value.toString(), o.failed, o.message};
    }
    // The keys are not in alphabetical order: duration comes before area_of_body. If they were
    // sorted on the way, the query expected in requests would no longer match.
    if (operation == QLatin1String("fromAttributes")) {
        auto o = outcomeOf(repository.getWorkoutFromAttributes({{"duration", "20"},
                                                                {"area_of_body", "Full Body"},
                                                                {"user_id", "u1"},
                                                                {"available_equipment[4]", "4"},
                                                                {"available_equipment[9]", "9"}}));
        return {o.value.toString(), o.failed, o.message};
    }
    if (operation == QLatin1String("attributes")) {
        auto o = outcomeOf(repository.fetchTemplateAttributes());
        return {o.value.toString(), o.failed, o.message};
    }
    // A name that matched no branch above ends here, which is how "equipment" is run. A new
    // operation needs its own branch before this line.
    auto o = outcomeOf(repository.fetchEquipment());
    return {textOf(o.value), o.failed, o.message};
}

} // namespace

// Two tables share run(): requests holds the answers good and checks what was sent, while answers
// varies the body and checks what is made of it. Qt Test calls init and cleanup around every row,
// so no row sees the server, container or recorded arrivals of another.
class TestWorkoutRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackWorld> world;

    // Usable only between init and cleanup, since world is null outside them. Each call reads the
    // provider again, so tests keep no repository of their own.
    IWorkoutRepository &repository() { return *world->container.read(workoutRepositoryProvider); }

private slots:
    void init()
    {
        world = std::make_unique<LoopbackWorld>();
        // When a check fails in init, Qt Test skips the test function for that row, so a server
        // that could not listen is reported here and not as a failed request.
        QVERIFY(world->backend.isListening());
    }
    // Without this the next init would build its new world before the assignment destroyed the old
    // one, and two servers would briefly exist together.
    void cleanup() { world.reset(); }

    // Path and query exactly as they arrive (percent-encoded): the query is sent only when there is one, in the
    // given order, its keys and values encoded as query components.
    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("all templates: no query at all") << "templates" << "/api/v1/workout_templates/list" << "";
        QTest::newRow("recommended: one tags parameter") << "recommended" << "/api/v1/workout_templates/list" << "tags=recommended";
        // A space must arrive as %20, not as a plus sign, and the ampersand as %26, so "u 1&x"
        // becomes u%201%26x.
        QTest::newRow("from a template: id in the path, user in the query")
            << "generate" << "/api/v1/workout_templates/42/generate_workout" << "user_id=u%201%26x";
        QTest::newRow("from attributes: the map unchanged, brackets encoded")
            << "fromAttributes" << "/api/v1/workout_templates/generate_workout_from_attributes"
            << "duration=20&area_of_body=Full%20Body&user_id=u1&available_equipment%5B4%5D=4&available_equipment%5B9%5D=9";
        QTest::newRow("attributes") << "attributes" << "/api/v1/workout_templates/attributes" << "";
        QTest::newRow("equipment") << "equipment" << "/api/v1/exercises/equipment" << "";
    }
    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, query);
        // An empty list satisfies the operations that read lists. The two workout calls and the
        // attributes call need an object, so their paths get answers of their own below; the list
        // would make them fail to decode before the request could be checked.
        world->backend.defaultAnswer = {200, served("[]"), {}};
        for (const QString &one : {QStringLiteral("/api/v1/workout_templates/42/generate_workout"),
                                   QStringLiteral("/api/v1/workout_templates/generate_workout_from_attributes")})
            world->backend.answerAt(one, {200, served(compactFixture("workout/workout.json")), {}});
        world->backend.answerAt("/api/v1/workout_templates/attributes", {200, served(compactFixture("workout/template_attributes.json")), {}});

        const auto outcome = run(repository(), operation);
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        // One operation must send exactly one request. The check also has to come before first(),
        // which needs a list that is not empty.
        QCOMPARE(world->backend.arrivals.size(), 1);
        const auto &arrival = world->backend.arrivals.first();
        QCOMPARE(arrival.method, QHttpServerRequest::Method::Get);
        // FullyEncoded keeps the percent signs as sent; the default formatting would turn %20 back
        // into a space and hide the difference.
        QCOMPARE(arrival.url.path(QUrl::FullyEncoded), path);
        QCOMPARE(arrival.url.query(QUrl::FullyEncoded), query);
        // An empty query text cannot tell "/list" from "/list?", but hasQuery() is true for the
        // second, so this rules out a lone question mark.
        QCOMPARE(arrival.url.hasQuery(), !query.isEmpty());
        QCOMPARE(arrival.authorization, QByteArray("Apikey key-1"));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("expected"); // text the result contains, or the failure's whole message

        // The fixture is a single template object, so the brackets make it the one-item list that
        // this operation reads.
        QTest::newRow("templates decoded") << "templates" << served('[' + compactFixture("workout/template.json") + ']') << false
                                           << "[WorkoutTemplate(id: 2, name: Core Foundations";
        QTest::newRow("templates empty") << "templates" << served("[]") << false << "[]";
        // The ids 4, 9, 1 and their labels are in neither numeric nor alphabetical order, so
        // sorting by either would fail this row.
        QTest::newRow("equipment in the backend's order") << "equipment" << served(R"([{"id":4,"label":"Kettlebell"},{"id":9,"label":"Bench"},{"id":1,"label":"Mat"}])") << false
                                                         << "[Equipment(id: 4, label: Kettlebell), Equipment(id: 9, label: Bench), Equipment(id: 1, label: Mat)]";
        QTest::newRow("equipment empty") << "equipment" << served("[]") << false << "[]";
        // The server still answers with status 200; it is the success flag that makes the call
        // fail. Without an error_message the text is "Error " and the method's name, and with one,
        // as in the next row, it is that message alone.
        QTest::newRow("equipment refused") << "equipment" << QByteArray(R"({"success":false})") << true << "Error fetchEquipment";
        QTest::newRow("templates refused with message") << "templates" << QByteArray(R"({"success":false,"error_message":"no"})") << true
                                                        << "no";
        QTest::newRow("success as text fails") << "equipment" << QByteArray(R"({"success":"true","result":[]})") << true
                                               << "The answer to GET /api/v1/exercises/equipment: \"success\" must be a boolean, got a text";
        QTest::newRow("workout decoded") << "generate" << served(compactFixture("workout/workout.json")) << false
                                         << "Workout(id: 31, workoutTemplateBody: WorkoutTemplateBody(workoutName: core foundations";
        QTest::newRow("workout refused") << "fromAttributes" << QByteArray(R"({"success":false})") << true
                                         << "Error getWorkoutFromAttributes";
        QTest::newRow("workout as a list fails") << "generate" << served("[]") << true << R"(Workout: "result" must be an object, got a list)";
        QTest::newRow("attributes decoded") << "attributes" << served(compactFixture("workout/template_attributes.json")) << false
                                            << "TemplateAttributes(modality: [Strength, Mobility], duration: [10, 20, 30]";
        // The call itself succeeded, so the failure carries the record's decoding message and not
        // "Error fetchTemplateAttributes".
        QTest::newRow("attributes without Duration fail")
            << "attributes" << served(R"({"Modality":[],"Area_of_body":[]})") << true << R"(TemplateAttributes: "Duration" is missing)";
        QTest::newRow("attributes refused") << "attributes" << QByteArray(R"({"success":false})") << true << "Error fetchTemplateAttributes";
    }
    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QString, expected);
        // Every path gets this body, so these rows say nothing about where the request went;
        // requests checks that.
        world->backend.defaultAnswer = {200, body, {}};

        const auto outcome = run(repository(), operation);
        QCOMPARE(outcome.failed, fails);
        // A failure message must match whole, but a result only has to begin with the expected
        // text, so a row for a long record can stop early, as "Workout(id: 31" does.
        if (fails)
            QCOMPARE(outcome.message, expected);
        else
            QVERIFY2(outcome.value.startsWith(expected), qPrintable(outcome.value));
    }

    void oneRepositoryForTheModulesLife()
    {
        // Running the event loop between the two reads lets any disposal queued after the first
        // one happen, so the equal pointers show that the repository survives it.
        const auto first = world->container.read(workoutRepositoryProvider);
        QCoreApplication::processEvents();
        QCOMPARE(world->container.read(workoutRepositoryProvider), first);
    }
};

// The local server needs an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestWorkoutRepository)
#include "tst_workout_repository.moc"
