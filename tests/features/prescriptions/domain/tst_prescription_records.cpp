/*
 * Checks how prescribed exercises and body segments, with the cues nested in them, are decoded
 * from JSON and written back. The two tables pair an input object with an expected text, which is
 * either the record's text, often only a part of it, or "error: " and the message. Most rows take
 * a complete object and change one field through with() or without(), so a failing row points at
 * that field. exerciseObject() supplies the complete exercise for both tables and for the round
 * trip, which compares records instead of texts.
 */
#include "body_segment_exercise.h"
#include "features/record_table.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::test;

namespace {
// Kept as text and parsed at each use, so a row can spoil its own copy. The milliseconds and the
// "Z" matter: roundTrip() expects "created_at" back in exactly this form.
const char *cueJson = R"({"id":1,"exercise_id":9,"label":"Brace","created_at":"2024-03-01T10:15:00.000Z","updated_at":"2024-03-01T10:15:00.000Z"})";
// Every optional field has a value other than its default (40 and not 0, for example), so a field
// lost in decoding or writing makes a difference.
QJsonObject exerciseObject()
{
    QJsonObject e = parse(R"({"id":9,"name":"Bird Dog","is_bilateral":true,"recommended_duration":40,)"
        R"("exercise_video":"http://x/v.mp4","exercise_image":"http://x/i.png","exercise_audio_cue":"http://x/c.mp3",)"
        R"("exercise_audio_name":"http://x/n.mp3","reason":["Hips flagged RED"],"body_segment_id":2})");
    e.insert("exercise_cues", QJsonArray{parse(cueJson)});
    return e;
}
} // namespace

class TestPrescriptionRecords : public QObject {
    Q_OBJECT
private slots:
    void prescribedExercise_data()
    {
        addColumns();
        const QJsonObject e = exerciseObject();
        QTest::newRow("complete") << e << "PrescribedExercise(id: 9, name: Bird Dog, isBilateral: true, recommendedDuration: 40, exerciseVideo: http://x/v.mp4";
        // Shows what absent optional fields become: 0 for numbers, empty texts and empty lists.
        QTest::newRow("only required") << parse(R"({"id":9,"name":"Bird Dog","is_bilateral":false})")
                                       << "PrescribedExercise(id: 9, name: Bird Dog, isBilateral: false, recommendedDuration: 0, exerciseVideo: , exerciseImage: , exerciseAudioCue: , exerciseAudioName: , reason: [], exerciseCues: [], bodySegmentId: 0)";
        // A null in an optional field counts as absent: the duration falls back from 40 to 0. The
        // expected part does not reach the reasons, so for them the row only shows that null is no
        // error.
        QTest::newRow("optional nulls") << with(with(e, "recommended_duration", QJsonValue::Null), "reason", QJsonValue::Null) << "recommendedDuration: 0, exerciseVideo: http://x/v.mp4";
        // The message carries the index of the bad item, counted from 0.
        QTest::newRow("reason item number") << with(e, "reason", QJsonArray{1}) << R"(error: PrescribedExercise: "reason[0]" must be a text, got a number)";
        QTest::newRow("cue item text") << with(e, "exercise_cues", QJsonArray{"x"}) << R"(error: PrescribedExercise: "exercise_cues[0]" must be an object, got a text)";
        // The error names ExerciseCue and not the exercise around it: a nested record's failure
        // comes through with its own name.
        QTest::newRow("cue without updated_at") << with(e, "exercise_cues", QJsonArray{without(parse(cueJson), "updated_at")}) << R"(error: ExerciseCue: "updated_at" is missing)";
        QTest::newRow("cue bad date") << with(e, "exercise_cues", QJsonArray{with(parse(cueJson), "created_at", "1/2/2024")}) << R"(error: ExerciseCue: "created_at" is not an ISO-8601 date-time: 1/2/2024)";
        // Types are strict: the text "40" is not converted to a number.
        QTest::newRow("duration text") << with(e, "recommended_duration", "40") << R"(error: PrescribedExercise: "recommended_duration" must be an integer, got a text)";
        QTest::newRow("video number") << with(e, "exercise_video", 3) << R"(error: PrescribedExercise: "exercise_video" must be a text, got a number)";
        // A required field fails in two ways with different messages, depending on whether its key
        // is absent or holds null.
        for (const char *key : {"id", "name", "is_bilateral"}) {
            QTest::addRow("%s missing", key) << without(e, key) << QString("error: PrescribedExercise: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(e, key, QJsonValue::Null) << QString("error: PrescribedExercise: \"%1\" must not be null").arg(key);
        }
    }
    void prescribedExercise() { KINU_CHECK_DECODING(PrescribedExercise); }

    void bodySegment_data()
    {
        addColumns();
        QJsonObject s = parse(R"({"body_segment_id":2,"status":"RED","label":"Hips"})");
        // The whole exercise is nested, so the "complete" row also goes through the decoding of
        // exercises and cues.
        s.insert("prescribed_execises", QJsonArray{exerciseObject()});
        QTest::newRow("complete") << s << "BodySegmentExercise(bodySegmentId: 2, status: RED, label: Hips, prescribedExecises: [PrescribedExercise(id: 9,";
        QTest::newRow("label missing") << without(s, "label") << "label: , prescribedExecises";
        // The usual spelling is an unknown key and is ignored without an error, so the list comes
        // out empty. Changing the key in the decoder would break this row.
        QTest::newRow("exercises under the other key") << with(without(s, "prescribed_execises"), "prescribed_exercises", QJsonArray{exerciseObject()})
                                                       << "prescribedExecises: [])";
        QTest::newRow("exercises null") << with(s, "prescribed_execises", QJsonValue::Null) << "prescribedExecises: [])";
        // Null gives an empty list, but another type in the same place is an error.
        QTest::newRow("exercises object") << with(s, "prescribed_execises", QJsonObject{}) << R"(error: BodySegmentExercise: "prescribed_execises" must be a list, got an object)";
        QTest::newRow("status number") << with(s, "status", 1) << R"(error: BodySegmentExercise: "status" must be a text, got a number)";
        for (const char *key : {"body_segment_id", "status"}) {
            QTest::addRow("%s missing", key) << without(s, key) << QString("error: BodySegmentExercise: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(s, key, QJsonValue::Null) << QString("error: BodySegmentExercise: \"%1\" must not be null").arg(key);
        }
    }
    void bodySegment() { KINU_CHECK_DECODING(BodySegmentExercise); }

    void roundTrip()
    {
        // Starts from the required fields alone, so what is written next shows how the defaults
        // are handled.
        const BodySegmentExercise s = BodySegmentExercise::fromJson(parse(R"({"body_segment_id":2,"status":"RED"})"));
        const QJsonObject written = s.toJson();
        QVERIFY(written.contains("prescribed_execises"));
        // toString("x") gives "x" when the key is absent or not a text, so an empty result proves
        // that the label was written as an empty text.
        QCOMPARE(written.value("label").toString("x"), QString());
        QCOMPARE(BodySegmentExercise::fromJson(written), s);
        QJsonObject full = written;
        full.insert("prescribed_execises", QJsonArray{exerciseObject()});
        const BodySegmentExercise f = BodySegmentExercise::fromJson(full);
        QCOMPARE(BodySegmentExercise::fromJson(f.toJson()), f);
        // Equal records must have equal hashes, or a QHash or QSet would not find them again.
        QCOMPARE(qHash(BodySegmentExercise::fromJson(f.toJson())), qHash(f));
        // Follows the first cue of the first exercise down to its date, which must come back in
        // UTC with its milliseconds, as it was read.
        QCOMPARE(f.toJson().value("prescribed_execises").toArray().at(0).toObject().value("exercise_cues").toArray().at(0).toObject().value("created_at").toString(),
                 QStringLiteral("2024-03-01T10:15:00.000Z"));
    }
};

QTEST_GUILESS_MAIN(TestPrescriptionRecords)
#include "tst_prescription_records.moc"
