// The prescriptions repository against a local HTTP server: what it asks for, what it reads from the answer, and
// the messages of its failures.

#include "exercises_repository.h"
#include "services/test_backend.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {
// Compared with the encoded path of the request, without its query.
const QString kPath = QStringLiteral("/api/v1/body_segments/body_segment_exercises");
} // namespace

// QtTest runs init() and cleanup() around each test function and each data row, so every case has
// a server with no earlier arrivals and a container of its own.
class TestExercisesRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackWorld> world;

    // The handle returned by read() is gone when this returns. The reference stays valid because
    // the container keeps the repository, which keptForTheModulesLife() checks.
    IExercisesRepository &repository() { return *world->container.read(exercisesRepositoryProvider); }

private slots:
    // When the check in init() fails, QtTest skips the test function, so no request is sent to a
    // server that is not listening.
    void init()
    {
        world = std::make_unique<LoopbackWorld>();
        QVERIFY(world->backend.isListening());
    }
    void cleanup() { world.reset(); }

    // The user id (encoded) and the equipment filter travel as query parameters.
    void request()
    {
        world->backend.defaultAnswer = {200, R"({"success":true,"result":[]})", {}};
        // Holds the characters that have a meaning in a URL. Pasted in unencoded, its
        // "&exclude_all_equipment=false" would become a parameter of its own and contradict the
        // filter.
        const QString userId = QStringLiteral("u/1?&exclude_all_equipment=false é");

        const auto outcome = outcomeOf(repository().getUserBodySegmentExercises(userId));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        // Exactly one request, which also makes first() below valid.
        QCOMPARE(world->backend.arrivals.size(), 1);
        const auto &arrival = world->backend.arrivals.first();
        QCOMPARE(arrival.method, QHttpServerRequest::Method::Get);
        QCOMPARE(arrival.url.path(QUrl::FullyEncoded), kPath);
        QCOMPARE(arrival.authorization, QByteArray("Apikey key-1"));
        // Two items mean that nothing inside the user id was split off as a third.
        QCOMPARE(arrival.query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(arrival.query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), userId);
        // Asks for all values of the key, so a second, contradicting filter would show up next to
        // "true".
        QCOMPARE(arrival.query.allQueryItemValues(QStringLiteral("exclude_all_equipment")), QStringList{QStringLiteral("true")});
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("expected"); // the result's text, or the failure's whole message

        // The key "prescribed_execises" is spelled as the decoder reads it; with another spelling
        // the exercises would not be found and the list would come out empty.
        const QByteArray empty = R"({"body_segment_id":3,"status":"YELLOW","label":"Knees","prescribed_execises":[]})";
        const QByteArray hips = R"({"body_segment_id":5,"status":"RED","label":"Hips","prescribed_execises":[{"id":9,"name":"Bird Dog","is_bilateral":false}]})";
        // The only required field left out is the cue's "updated_at"; the segment's label is
        // absent too, but that one is optional.
        const QByteArray badCue = R"({"body_segment_id":5,"status":"RED","prescribed_execises":[{"id":9,"name":"Bird Dog","is_bilateral":false,)"
                                  R"("exercise_cues":[{"id":1,"exercise_id":9,"label":"Brace","created_at":"2024-03-01T10:15:00Z"}]}]})";

        QTest::newRow("null result gives none") << 200 << QByteArray(R"({"success":true,"result":null})") << false << "[]";
        QTest::newRow("absent result gives none") << 200 << QByteArray(R"({"success":true})") << false << "[]";
        // The segment without exercises stays in its place, and fields absent from the exercise
        // show their defaults, such as a duration of 0 and empty texts.
        QTest::newRow("segments in order, empty ones kept")
            << 200 << QByteArray(R"({"success":true,"result":[)" + empty + "," + hips + "]}") << false
            << "[BodySegmentExercise(bodySegmentId: 3, status: YELLOW, label: Knees, prescribedExecises: []), "
               "BodySegmentExercise(bodySegmentId: 5, status: RED, label: Hips, prescribedExecises: [PrescribedExercise(id: 9, "
               "name: Bird Dog, isBilateral: false, recommendedDuration: 0, exerciseVideo: , exerciseImage: , exerciseAudioCue: , "
               "exerciseAudioName: , reason: [], exerciseCues: [], bodySegmentId: 0)])]";
        // The sound segment comes first, yet it is not returned: one bad cue two levels down fails
        // the call, with the cue's own message.
        QTest::newRow("a cue without updated_at fails the whole call")
            << 200 << QByteArray(R"({"success":true,"result":[)" + hips + "," + badCue + "]}") << true
            << R"(ExerciseCue: "updated_at" is missing)";
        // Without an "error_message" the failure has a fixed text; the next row shows the server's
        // message taking its place.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << true << "Error getUserBodySegmentExercise";
        QTest::newRow("refused with message") << 200 << QByteArray(R"({"success":false,"error_message":"no such user"})") << true
                                              << "no such user";
        QTest::newRow("result an object fails") << 200 << QByteArray(R"({"success":true,"result":{}})") << true
                                                << R"(BodySegmentExercise: "list" must be a list, got an object)";
        // The message names the method and the path but not the query, so the user id is not in
        // it.
        QTest::newRow("HTTP 500") << 500 << QByteArray() << true
                                  << "GET /api/v1/body_segments/body_segment_exercises failed with HTTP status 500";
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QString, expected);
        world->backend.defaultAnswer = {status, body, {}};

        const auto outcome = outcomeOf(repository().getUserBodySegmentExercises(QStringLiteral("u1")));
        QCOMPARE(outcome.failed, fails);
        // One column serves both outcomes: the failure's message, or the decoded list written as
        // text.
        QCOMPARE(fails ? outcome.message : textOf(outcome.value), expected);
    }

    // Kept for the module's life: every use gets the same repository.
    void keptForTheModulesLife()
    {
        // A weak pointer, so the test does not keep the repository alive itself. If the container
        // let go of it, it would expire, at the latest once the event loop has run.
        std::weak_ptr<IExercisesRepository> first = world->container.read(exercisesRepositoryProvider);
        QCoreApplication::processEvents();
        QVERIFY(!first.expired());
        QCOMPARE(world->container.read(exercisesRepositoryProvider).get(), first.lock().get());
    }
};

// No window or GUI type is needed here, only an event loop for the server and the requests.
QTEST_GUILESS_MAIN(TestExercisesRepository)
#include "tst_exercises_repository.moc"
