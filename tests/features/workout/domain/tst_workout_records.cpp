/*
 * Decodes JSON objects into the workout records and compares the records' text form, or the
 * decoding error, with what each table row expects. The builders at the top nest: a workout holds
 * a body, the body a block, the block an exercise and the exercise its data, so a change to an
 * inner builder reaches every object built around it. Rows start from such an object and alter
 * copies of it, and the slot with the same name minus "_data" decodes them one by one. The last
 * two tests use no tables: they write records back to JSON and read them again, and collect cue
 * labels.
 */
#include "equipment.h"
#include "exercise_data.h"
#include "features/record_table.h"
#include "workout.h"
#include "workout_question.h"
#include "workout_template.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::test;

namespace {
// A complete cue, used as it stands for the first cue below and as the base of the row with a bad
// date.
const char *cueJson = R"({"id":1,"exercise_id":9,"label":"Brace","created_at":"2024-03-01T10:15:00.000Z","updated_at":"2024-03-01T10:15:00.000Z"})";

QJsonObject exerciseDataObject()
{
    // The adjacent raw strings join into one JSON text, so each piece must end exactly where the
    // next goes on, comma included. A slip stops the whole test program, because parse() treats
    // bad JSON as fatal.
    QJsonObject d = parse(R"({"id":9,"name":"Plank","is_bilateral":false,"tags":["core"],"recommended_duration":30,)"
        R"("exercise_video_url":"http://x/v.mp4","exercise_image_url":"http://x/i.png","exercise_equipment":[{"id":1,"label":"Mat"}],)"
        R"("exercise_audio_cue_url":"http://x/c.mp3","exercise_audio_name_url":"http://x/n.mp3"})");
    QJsonObject second = parse(cueJson);
    // insert() replaces the value already under a key, so the second cue differs from the first
    // only in id and label. exerciseCueLabels depends on both labels and on their order.
    second.insert("id", 2);
    second.insert("label", "Breathe");
    d.insert("exercise_cues", QJsonArray{parse(cueJson), second});
    return d;
}

// Two details matter to the tests: exercise_id is the text "9" and not a number, and block_name is
// left out, which the "block_name absent" row and roundTrips rely on.
QJsonObject workoutExerciseObject()
{
    QJsonObject e = parse(R"({"reps":0,"rest":10,"sets":1,"duration":40,"is_amrap":false,"is_timed":true,"exercise_id":"9","exercise_type":"Strength"})");
    e.insert("exercise_data", exerciseDataObject());
    return e;
}

QJsonObject blockObject()
{
    QJsonObject b = parse(R"({"block_name":"Warm-up","number_of_repetitions":2,"block_description":"Easy"})");
    b.insert("exercises", QJsonArray{workoutExerciseObject()});
    return b;
}

QJsonObject bodyObject()
{
    QJsonObject b = parse(R"({"workout_name":"Core","workout_duration":20,"workout_modality":"Strength","workout_description":"d",)"
        R"("workout_area_of_body":"Core","required_equipment_labels":["Mat"]})");
    // The blocks go in as ready objects because they come from another builder. The same step one
    // level up and one level down joins the whole tree.
    b.insert("workout_blocks", QJsonArray{blockObject()});
    return b;
}

QJsonObject workoutObject()
{
    // roundTrips expects created_at to be written back in exactly this form, with milliseconds and
    // a closing Z.
    QJsonObject w = parse(R"({"id":77,"partner_id":1,"created_at":"2024-03-01T10:15:00.000Z","updated_at":"2024-03-01T10:15:00.000Z"})");
    w.insert("workout_template_body", bodyObject());
    return w;
}

// The numbers 3, 6 and 15 all differ, so the complete row would show it if id, num_exercises and
// duration were mixed up.
QJsonObject templateObject()
{
    return parse(R"({"id":3,"name":"Morning Mobility","num_exercises":6,"link_to_image":"http://x/t.png","modality":"Mobility",)"
        R"("duration":15,"area_of_body":"Full Body","equipment_needed":[1,2],"tags":["recommended","morning"],"description":"Wake up"})");
}
} // namespace

// Qt Test fills a table once and then runs its slot for each row. A failed check leaves only the
// current row's run, so the rows after it are still tried.
class TestWorkoutRecords : public QObject {
    Q_OBJECT
private slots:
    void exerciseData_data()
    {
        addColumns();
        // No key of this record is required: numbers become 0, the flag false, and texts and lists
        // empty. The row spells out the whole text form, closing parenthesis included, so a new
        // field has to be added here too.
        QTest::newRow("empty object") << QJsonObject{}
                                      << "ExerciseData(id: 0, name: , isBilateral: false, tags: [], recommendedDuration: 0, exerciseVideoUrl: , exerciseImageUrl: , exerciseEquipment: [], exerciseCues: [], exerciseAudioCueUrl: , exerciseAudioNameUrl: )";
        QTest::newRow("complete") << exerciseDataObject() << "ExerciseData(id: 9, name: Plank, isBilateral: false, tags: [core], recommendedDuration: 30, exerciseVideoUrl: http://x/v.mp4, exerciseImageUrl: http://x/i.png, exerciseEquipment: [Equipment(id: 1, label: Mat)], exerciseCues: [ExerciseCue(id: 1";
        // A null counts like a missing key in this record. The inner with() clears the name and
        // the outer one the tags.
        QTest::newRow("nulls take defaults") << with(with(exerciseDataObject(), "name", QJsonValue::Null), "tags", QJsonValue::Null) << "ExerciseData(id: 9, name: , isBilateral: false, tags: [],";
        // List positions in messages count from 0: "a" at position 0 passes and the number 1 at
        // position 1 is reported.
        QTest::newRow("tag number") << with(exerciseDataObject(), "tags", QJsonArray{"a", 1}) << R"(error: ExerciseData: "tags[1]" must be a text, got a number)";
        // A key that may be missing must still have the right type when present. The text "9" is
        // refused here, although WorkoutExercise takes it for exercise_id.
        QTest::newRow("id text") << with(exerciseDataObject(), "id", "9") << R"(error: ExerciseData: "id" must be an integer, got a text)";
        // The error names the inner record, Equipment, because that is where decoding stopped, and
        // ExerciseData passes it on unchanged.
        QTest::newRow("equipment without label") << with(exerciseDataObject(), "exercise_equipment", QJsonArray{parse(R"({"id":1})")}) << R"(error: Equipment: "label" is missing)";
        QTest::newRow("cue bad date") << with(exerciseDataObject(), "exercise_cues", QJsonArray{with(parse(cueJson), "updated_at", "soon")}) << R"(error: ExerciseCue: "updated_at" is not an ISO-8601 date-time: soon)";
    }
    void exerciseData() { KINU_CHECK_DECODING(ExerciseData); }

    void workoutExercise_data()
    {
        addColumns();
        const QJsonObject e = workoutExerciseObject();
        QTest::newRow("id as text") << e << "WorkoutExercise(reps: 0, rest: 10, sets: 1, duration: 40, isAmrap: false, isTimed: true, exerciseId: 9, exerciseType: Strength, exerciseData: ExerciseData(id: 9,";
        QTest::newRow("id as number") << with(e, "exercise_id", 12) << "exerciseId: 12,";
        // The fraction is cut off and not rounded, so 12.9 gives 12 and not 13. This leniency
        // belongs to exercise_id alone here: a duration of 40.5 is an error further down.
        QTest::newRow("id as real") << with(e, "exercise_id", 12.9) << "exerciseId: 12,";
        // Text that is no number gives 0 and no error, so an exerciseId of 0 does not mean that
        // the backend sent 0.
        QTest::newRow("id not a number") << with(e, "exercise_id", "abc") << "exerciseId: 0,";
        QTest::newRow("id null") << with(e, "exercise_id", QJsonValue::Null) << R"(error: WorkoutExercise: "exercise_id" must not be null)";
        QTest::newRow("id boolean") << with(e, "exercise_id", true) << R"(error: WorkoutExercise: "exercise_id" must be an integer or a text, got a boolean)";
        // A missing block name prints as null, which keeps it apart from an empty name.
        QTest::newRow("block_name absent") << e << "blockName: null)";
        QTest::newRow("block_name given") << with(e, "block_name", "Main") << "blockName: Main)";
        // The exercise_data key is required but its content is not: an empty object decodes to the
        // defaults of ExerciseData, while the loop below shows that dropping the key fails.
        QTest::newRow("data empty") << with(e, "exercise_data", QJsonObject{}) << "exerciseData: ExerciseData(id: 0, name: ,";
        QTest::newRow("data text") << with(e, "exercise_data", "x") << R"(error: WorkoutExercise: "exercise_data" must be an object, got a text)";
        QTest::newRow("duration real") << with(e, "duration", 40.5) << R"(error: WorkoutExercise: "duration" must be an integer, got 40.5)";
        // Each required key gives two rows, so the nine keys make eighteen. addRow fills the key
        // into the row's name, as in "reps missing", which tells the rows apart in a report. A key
        // that becomes optional must leave this list; block_name is not in it because it may be
        // absent.
        for (const char *key : {"reps", "rest", "sets", "duration", "is_amrap", "is_timed", "exercise_id", "exercise_type", "exercise_data"}) {
            QTest::addRow("%s missing", key) << without(e, key) << QString("error: WorkoutExercise: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(e, key, QJsonValue::Null) << QString("error: WorkoutExercise: \"%1\" must not be null").arg(key);
        }
    }
    void workoutExercise() { KINU_CHECK_DECODING(WorkoutExercise); }

    void block_data()
    {
        addColumns();
        const QJsonObject b = blockObject();
        QTest::newRow("complete") << b << "WorkoutBlock(workoutExercises: [WorkoutExercise(";
        QTest::newRow("no exercises") << without(b, "exercises") << "WorkoutBlock(workoutExercises: [], blockName: Warm-up, numberOfRepetitions: 2, blockDescription: Easy)";
        // Null becomes an empty text. The closing parenthesis in the expected text proves that
        // nothing follows the colon.
        QTest::newRow("description null") << with(b, "block_description", QJsonValue::Null) << "blockDescription: )";
        QTest::newRow("exercise not object") << with(b, "exercises", QJsonArray{1}) << R"(error: WorkoutBlock: "exercises[0]" must be an object, got a number)";
        // exercises is not listed because it may be missing, nor block_description because it may
        // be null, as the rows above show.
        for (const char *key : {"block_name", "number_of_repetitions"}) {
            QTest::addRow("%s missing", key) << without(b, key) << QString("error: WorkoutBlock: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(b, key, QJsonValue::Null) << QString("error: WorkoutBlock: \"%1\" must not be null").arg(key);
        }
    }
    void block() { KINU_CHECK_DECODING(WorkoutBlock); }

    void body_data()
    {
        addColumns();
        const QJsonObject b = bodyObject();
        QTest::newRow("complete") << b << "WorkoutTemplateBody(workoutName: Core, workoutBlocks: [WorkoutBlock(";
        // The workout_blocks key must be there, but its list may be empty, so code that uses a
        // body cannot count on a first block.
        QTest::newRow("empty blocks") << with(b, "workout_blocks", QJsonArray{}) << "workoutBlocks: [], workoutDuration: 20";
        // Of the body's keys only the labels may be missing, which gives an empty list; the other
        // six are in the loop below.
        QTest::newRow("labels missing") << without(b, "required_equipment_labels") << "requiredEquipmentLabels: [])";
        QTest::newRow("labels item number") << with(b, "required_equipment_labels", QJsonArray{1}) << R"(error: WorkoutTemplateBody: "required_equipment_labels[0]" must be a text, got a number)";
        for (const char *key : {"workout_name", "workout_blocks", "workout_duration", "workout_modality", "workout_description", "workout_area_of_body"}) {
            QTest::addRow("%s missing", key) << without(b, key) << QString("error: WorkoutTemplateBody: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(b, key, QJsonValue::Null) << QString("error: WorkoutTemplateBody: \"%1\" must not be null").arg(key);
        }
    }
    void body() { KINU_CHECK_DECODING(WorkoutTemplateBody); }

    void workout_data()
    {
        addColumns();
        const QJsonObject w = workoutObject();
        QTest::newRow("complete") << w << "Workout(id: 77, workoutTemplateBody: WorkoutTemplateBody(workoutName: Core";
        // Even an empty list is refused, since the type is checked before anything inside the body
        // is read.
        QTest::newRow("body not object") << with(w, "workout_template_body", QJsonArray{}) << R"(error: Workout: "workout_template_body" must be an object, got a list)";
        QTest::newRow("date not ISO") << with(w, "created_at", "1 March 2024") << R"(error: Workout: "created_at" is not an ISO-8601 date-time: 1 March 2024)";
        // These are all the keys that workoutObject has, so a workout has no optional part at its
        // top level.
        for (const char *key : {"id", "workout_template_body", "partner_id", "created_at", "updated_at"}) {
            QTest::addRow("%s missing", key) << without(w, key) << QString("error: Workout: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(w, key, QJsonValue::Null) << QString("error: Workout: \"%1\" must not be null").arg(key);
        }
    }
    void workout() { KINU_CHECK_DECODING(Workout); }

    void workoutTemplate_data()
    {
        addColumns();
        const QJsonObject t = templateObject();
        QTest::newRow("complete") << t << "WorkoutTemplate(id: 3, name: Morning Mobility, numExercises: 6, linkToImage: http://x/t.png, modality: Mobility, duration: 15, areaOfBody: Full Body, equipmentNeeded: [1, 2], tags: [recommended, morning], description: Wake up)";
        // Each without() returns a changed copy, so the order of the five calls does not matter
        // and t stays whole for the rows after it.
        QTest::newRow("optionals missing") << without(without(without(without(without(t, "link_to_image"), "area_of_body"), "equipment_needed"), "tags"), "description")
                                           << "linkToImage: , modality: Mobility, duration: 15, areaOfBody: , equipmentNeeded: [], tags: [], description: )";
        // Digits in a text are not converted: "1" in this list is an error, and only real integers
        // pass.
        QTest::newRow("equipment text") << with(t, "equipment_needed", QJsonArray{"1"}) << R"(error: WorkoutTemplate: "equipment_needed[0]" must be an integer, got a text)";
        // A single text is not taken as a list of one tag.
        QTest::newRow("tags text") << with(t, "tags", "recommended") << R"(error: WorkoutTemplate: "tags" must be a list, got a text)";
        for (const char *key : {"id", "name", "num_exercises", "modality", "duration"}) {
            QTest::addRow("%s missing", key) << without(t, key) << QString("error: WorkoutTemplate: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(t, key, QJsonValue::Null) << QString("error: WorkoutTemplate: \"%1\" must not be null").arg(key);
        }
    }
    void workoutTemplate() { KINU_CHECK_DECODING(WorkoutTemplate); }

    void category_data()
    {
        addColumns();
        // workout_templates is left out of this base object, so the first row also shows that a
        // category without it gets an empty list.
        const QJsonObject c = parse(R"({"name":"Mornings","tags":["morning"]})");
        QTest::newRow("host entry") << c << "WorkoutCategory(name: Mornings, tags: [morning], workoutTemplates: [])";
        QTest::newRow("no tags") << without(c, "tags") << "tags: [],";
        QTest::newRow("with templates") << with(c, "workout_templates", QJsonArray{templateObject()}) << "workoutTemplates: [WorkoutTemplate(id: 3,";
        QTest::newRow("name missing") << without(c, "name") << R"(error: WorkoutCategory: "name" is missing)";
    }
    void category() { KINU_CHECK_DECODING(WorkoutCategory); }

    void attributes_data()
    {
        addColumns();
        const QJsonObject a = parse(R"({"Modality":["Strength","Mobility"],"Duration":[10,20,30],"Area_of_body":["Core"]})");
        QTest::newRow("complete") << a << "TemplateAttributes(modality: [Strength, Mobility], duration: [10, 20, 30], areaOfBody: [Core])";
        // The keys are matched with their capitals. All three are missing in this row, yet only
        // "Modality" is reported, because decoding stops at the first failure.
        QTest::newRow("lower-case keys") << parse(R"({"modality":["Strength"],"duration":[10],"area_of_body":["Core"]})") << R"(error: TemplateAttributes: "Modality" is missing)";
        QTest::newRow("no Duration") << without(a, "Duration") << R"(error: TemplateAttributes: "Duration" is missing)";
        QTest::newRow("duration text") << with(a, "Duration", QJsonArray{"10"}) << R"(error: TemplateAttributes: "Duration[0]" must be an integer, got a text)";
    }
    void attributes() { KINU_CHECK_DECODING(TemplateAttributes); }

    void equipment_data()
    {
        addColumns();
        QTest::newRow("complete") << parse(R"({"id":4,"label":"Dumbbells"})") << "Equipment(id: 4, label: Dumbbells)";
        QTest::newRow("id text") << parse(R"({"id":"4","label":"Dumbbells"})") << R"(error: Equipment: "id" must be an integer, got a text)";
        // Equipment has no defaults for a null label, unlike the name in ExerciseData.
        QTest::newRow("label null") << parse(R"({"id":4,"label":null})") << R"(error: Equipment: "label" must not be null)";
    }
    void equipment() { KINU_CHECK_DECODING(Equipment); }

    void roundTrips()
    {
        const Workout w = Workout::fromJson(workoutObject());
        const QJsonObject written = w.toJson();
        const QJsonObject exercise = written["workout_template_body"].toObject()["workout_blocks"].toArray()[0].toObject()["exercises"].toArray()[0].toObject();
        // toString() gives an empty text for a JSON number, so this also proves that the id is
        // written as a text, as it came in.
        QCOMPARE(exercise.value("exercise_id").toString(), QStringLiteral("9"));
        // A missing block name is written as an explicit null and not left out. Reading that null
        // must give "no name" again, or the comparison of the two workouts below would fail.
        QVERIFY(exercise.contains("block_name") && exercise.value("block_name").isNull());
        QCOMPARE(written.value("created_at").toString(), QStringLiteral("2024-03-01T10:15:00.000Z"));
        QCOMPARE(Workout::fromJson(written), w);
        // Equal records must have equal hashes, or they could not be found again as keys of a
        // QHash or members of a QSet.
        QCOMPARE(qHash(Workout::fromJson(written)), qHash(w));

        const WorkoutTemplate t = WorkoutTemplate::fromJson(templateObject());
        QCOMPARE(WorkoutTemplate::fromJson(t.toJson()), t);
        const TemplateAttributes a{{"Strength"}, {10, 20}, {"Core"}};
        // QJsonObject returns its keys in alphabetical order, so this list differs from the order
        // of the record's fields, which is modality, duration, area of body.
        QCOMPARE(a.toJson().keys(), (QStringList{"Area_of_body", "Duration", "Modality"}));
        QCOMPARE(TemplateAttributes::fromJson(a.toJson()), a);

        const QuestionAnswer answer{4, 1, "Mat", "4", true};
        // The values are given by position. The two flags are expanded, then multiple choice; they
        // differ, so the checks below would notice a swap.
        const WorkoutQuestion q{1, "Which equipment?", {answer}, false, true, "Equipment", "assets/weight_icon.svg", "Mat"};
        QCOMPARE(q.toJson().value("multiple_choice").toBool(), true);
        QCOMPARE(q.toJson().value("answers_selected").toString(), QStringLiteral("Mat"));
        QCOMPARE(q.toJson().value("answers").toArray()[0].toObject().value("question_id").toInt(), 1);
        QCOMPARE(WorkoutQuestion::fromJson(q.toJson()), q);
        QVERIFY(q.toString().startsWith("WorkoutQuestion(id: 1, question: Which equipment?, answers: [QuestionAnswer(id: 4, questionId: 1, description: Mat, value: 4, selected: true)], expanded: false"));
    }

    void exerciseCueLabels()
    {
        const ExerciseData d = ExerciseData::fromJson(exerciseDataObject());
        // The labels come in the order of the cues in the JSON. A record with no cues, as in the
        // next line, gives an empty list.
        QCOMPARE(d.getExerciseCues(), (QStringList{"Brace", "Breathe"}));
        QCOMPARE(ExerciseData{}.getExerciseCues(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWorkoutRecords)
#include "tst_workout_records.moc"
