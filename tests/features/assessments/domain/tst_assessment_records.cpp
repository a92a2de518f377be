/*
 * Checks how the assessment records are decoded from JSON, written back, compared and copied. The
 * decoding tables start from a valid fixture and mostly alter one key per row, then give either a
 * piece of the record's text form or, after "error: ", the message that decoding must end with.
 * The slot named like each table hands its rows to KINU_CHECK_DECODING. The last three slots use
 * no table: they cover writing and reading back, the blank value, and the record that joins up to
 * three assessments.
 */
#include "assessment.h"
#include "available_assessment_value.h"
#include "features/record_table.h"
#include "fixtures.h"
#include "initial_assessments_confirm.h"
#include "user_assessment_value.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::test;
using namespace kinu::testing;

namespace {

// Returned by value, like the two fixtures below, so a test can change its copy without affecting
// another row.
QJsonObject valueObject()
{
    return fixtureObject(QStringLiteral("assessments/available_assessment_value.json"));
}

QJsonObject assessmentObject()
{
    return fixtureObject(QStringLiteral("assessments/assessment.json"));
}

QJsonObject storedObject()
{
    return fixtureObject(QStringLiteral("assessments/user_assessment_value.json"));
}

} // namespace

class TestAssessmentRecords : public QObject {
    Q_OBJECT
private slots:
    void assessment_data()
    {
        // The columns have to exist before the first newRow(), and they are shared by the three
        // decoding tables.
        addColumns();
        const QJsonObject a = assessmentObject();
        QTest::newRow("complete") << a << "Assessment(id: 12, partnerId: 1, label: Deep Squat, assessmentThumbnail: http://x/t.png";
        // These five texts may be left out: missing and null both decode to an empty text. A wrong
        // type is still an error, so a number is refused and not converted.
        for (const char *key : {"assessment_thumbnail", "assessment_video", "assessment_type", "assessment_question", "answering_directions"}) {
            // Translates the JSON key to the field name in the record's text form. The last branch
            // takes whatever is left, so a key added to the list needs a branch of its own or it
            // is checked as answeringDirections.
            const QString field = QString::fromLatin1(key) == "assessment_thumbnail" ? "assessmentThumbnail"
                                : QString::fromLatin1(key) == "assessment_video"     ? "assessmentVideo"
                                : QString::fromLatin1(key) == "assessment_type"      ? "assessmentType"
                                : QString::fromLatin1(key) == "assessment_question"  ? "assessmentQuestion"
                                                                                       : "answeringDirections";
            QTest::addRow("%s missing", key) << without(a, key) << field + ": , ";
            QTest::addRow("%s null", key) << with(a, key, QJsonValue::Null) << field + ": , ";
            QTest::addRow("%s number", key) << with(a, key, 3) << QString("error: Assessment: \"%1\" must be a text, got a number").arg(key);
        }
        // 9876543210 is more than 4294967295, the largest unsigned 32-bit number, so an id cut to
        // 32 bits would come out as a different one.
        QTest::newRow("id beyond 32 bits") << with(a, "id", qint64(9876543210)) << "Assessment(id: 9876543210, partnerId: 1";
        // 1e19 lies above the signed 64-bit limit of about 9.22e18. It must be reported, because
        // no valid integer could hold it.
        QTest::newRow("id beyond 64 bits") << with(a, "id", 1e19) << "error: Assessment: \"id\" is out of the 64-bit integer range: 1e+19";
        QTest::newRow("has_user_data missing") << without(a, "has_user_data") << "hasUserData: false";
        QTest::newRow("has_user_data text") << with(a, "has_user_data", "yes") << "error: Assessment: \"has_user_data\" must be a boolean, got a text";
        // Null gives the default order 0, but the text "2" is refused although it could be read as
        // a number.
        QTest::newRow("sub_assessment_order null") << with(a, "sub_assessment_order", QJsonValue::Null) << "subAssessmentOrder: 0";
        QTest::newRow("sub_assessment_order text") << with(a, "sub_assessment_order", "2") << "error: Assessment: \"sub_assessment_order\" must be an integer, got a text";
        // No primary stays null instead of becoming 0, so "has no primary" can't be mistaken for
        // an id.
        QTest::newRow("primary_assessment_id missing") << without(a, "primary_assessment_id") << "primaryAssessmentId: null";
        QTest::newRow("sub_assessments missing") << without(a, "sub_assessments") << "subAssessments: [])";
        QTest::newRow("sub_assessments null") << with(a, "sub_assessments", QJsonValue::Null) << "subAssessments: [])";
        // Decoding is recursive: the sub-assessment is a full assessment. Its own list is removed
        // here, so the nesting ends after one level.
        QTest::newRow("sub_assessments nested") << with(without(a, "sub_assessments"), "sub_assessments", QJsonArray{without(a, "sub_assessments")})
                                                << "subAssessments: [Assessment(id: 12,";
        QTest::newRow("sub_assessments item not object") << with(a, "sub_assessments", QJsonArray{1}) << "error: Assessment: \"sub_assessments[0]\" must be an object, got a number";
        // These keys are required, and a missing one gives a different message from a null one,
        // which tells the two mistakes apart.
        for (const char *key : {"id", "partner_id", "label", "cues", "description", "created_at", "updated_at", "available_assessment_values", "is_bilateral"}) {
            QTest::addRow("%s missing", key) << without(a, key) << QString("error: Assessment: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(a, key, QJsonValue::Null) << QString("error: Assessment: \"%1\" must not be null").arg(key);
        }
        QTest::newRow("id text") << with(a, "id", "12") << "error: Assessment: \"id\" must be an integer, got a text";
        QTest::newRow("label number") << with(a, "label", 1) << "error: Assessment: \"label\" must be a text, got a number";
        // Positions in messages count from zero: "a" at 0 is accepted and the number 2 at 1 is
        // reported as "cues[1]".
        QTest::newRow("cue not text") << with(a, "cues", QJsonArray{"a", 2}) << "error: Assessment: \"cues[1]\" must be a text, got a number";
        QTest::newRow("cues object") << with(a, "cues", QJsonObject{}) << "error: Assessment: \"cues\" must be a list, got an object";
        QTest::newRow("created_at not ISO") << with(a, "created_at", "yesterday") << "error: Assessment: \"created_at\" is not an ISO-8601 date-time: yesterday";
        QTest::newRow("value not object") << with(a, "available_assessment_values", QJsonArray{"x"}) << "error: Assessment: \"available_assessment_values[0]\" must be an object, got a text";
        // The item is an object here, so its own decoder runs and the error names
        // AvailableAssessmentValue. In the row above the item isn't an object at all, and the
        // assessment reports it.
        QTest::newRow("value missing key") << with(a, "available_assessment_values", QJsonArray{without(valueObject(), "value")}) << "error: AvailableAssessmentValue: \"value\" is missing";
        QTest::newRow("is_bilateral text") << with(a, "is_bilateral", "false") << "error: Assessment: \"is_bilateral\" must be a boolean, got a text";
        // Extra keys are no error, so fields added by the backend do not break decoding.
        QTest::newRow("unknown keys ignored") << with(a, "body_segment_ids", QJsonArray{1, 2}) << "Assessment(id: 12,";
    }
    void assessment() { KINU_CHECK_DECODING(Assessment); }

    void availableValue_data()
    {
        addColumns();
        const QJsonObject v = valueObject();
        QTest::newRow("complete") << v << "AvailableAssessmentValue(id: 5, description: Full depth, assessmentId: 12, value: 3, assessmentValueImage: http://x/v.png, createdAt: 2024-03-01 10:15:00.000Z";
        // An absent image stays null, unlike the assessment's thumbnail, which becomes an empty
        // text.
        QTest::newRow("image null stays absent") << with(v, "assessment_value_image", QJsonValue::Null) << "assessmentValueImage: null,";
        QTest::newRow("image missing") << without(v, "assessment_value_image") << "assessmentValueImage: null,";
        QTest::newRow("image number") << with(v, "assessment_value_image", 1) << "error: AvailableAssessmentValue: \"assessment_value_image\" must be a text, got a number";
        for (const char *key : {"id", "description", "assessment_id", "value", "created_at", "updated_at"}) {
            QTest::addRow("%s missing", key) << without(v, key) << QString("error: AvailableAssessmentValue: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(v, key, QJsonValue::Null) << QString("error: AvailableAssessmentValue: \"%1\" must not be null").arg(key);
        }
        // The value is a text even where it looks like a number: "3" decodes and 3 does not.
        QTest::newRow("value number") << with(v, "value", 3) << "error: AvailableAssessmentValue: \"value\" must be a text, got a number";
    }
    void availableValue() { KINU_CHECK_DECODING(AvailableAssessmentValue); }

    void storedValue_data()
    {
        addColumns();
        const QJsonObject s = storedObject();
        QTest::newRow("complete") << s << "UserAssessmentValue(id: 1, userId: u1, kinuUserId: 4, partnerId: 1, assessmentId: 12, value: 3, ";
        // A stored value may be null or missing, while the value of an AvailableAssessmentValue is
        // required.
        QTest::newRow("value null") << with(s, "value", QJsonValue::Null) << "value: null,";
        QTest::newRow("value missing") << without(s, "value") << "value: null,";
        QTest::newRow("user_id number") << with(s, "user_id", 7) << "error: UserAssessmentValue: \"user_id\" must be a text, got a number";
        for (const char *key : {"id", "user_id", "kinu_user_id", "partner_id", "assessment_id", "created_at", "updated_at"}) {
            QTest::addRow("%s missing", key) << without(s, key) << QString("error: UserAssessmentValue: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(s, key, QJsonValue::Null) << QString("error: UserAssessmentValue: \"%1\" must not be null").arg(key);
        }
    }
    void storedValue() { KINU_CHECK_DECODING(UserAssessmentValue); }

    void roundTrips()
    {
        // The primary has no primary id and holds sub-assessment 13, which points back to 12, so
        // one round trip covers both the empty and the filled case at two levels.
        QJsonObject primary = assessmentObject();
        primary.remove("primary_assessment_id");
        QJsonObject sub = assessmentObject();
        sub.insert("id", 13);
        sub.insert("primary_assessment_id", 12);
        primary.insert("sub_assessments", QJsonArray{sub});
        const Assessment a = Assessment::fromJson(primary);
        const QJsonObject written = a.toJson();
        // isNull() is false for a key that isn't there, so this proves that an explicit null was
        // written.
        QVERIFY(written.value("primary_assessment_id").isNull());
        QCOMPARE(written.value("created_at").toString(), QStringLiteral("2024-03-01T10:15:00.000Z"));
        QCOMPARE(written.value("sub_assessments").toArray().at(0).toObject().value("primary_assessment_id").toInt(), 12);
        QCOMPARE(Assessment::fromJson(written), a);
        // Records that compare equal must also hash equally, or lookups in a QHash or QSet would
        // miss them.
        QCOMPARE(qHash(Assessment::fromJson(written)), qHash(a));
        QVERIFY(a.toString().startsWith("Assessment(id: 12, partnerId: 1, "));

        const UserAssessmentValue s = UserAssessmentValue::fromJson(with(storedObject(), "value", QJsonValue::Null));
        QVERIFY(s.toJson().value("value").isNull());
        QCOMPARE(UserAssessmentValue::fromJson(s.toJson()), s);

        const AvailableAssessmentValue v = AvailableAssessmentValue::fromJson(without(valueObject(), "assessment_value_image"));
        QVERIFY(v.toJson().value("assessment_value_image").isNull());
        QCOMPARE(AvailableAssessmentValue::fromJson(v.toJson()), v);
        // The image was absent in the input, yet its key has to be written like the other six.
        const QStringList keys{"id", "description", "assessment_id", "value", "assessment_value_image", "created_at", "updated_at"};
        for (const QString &key : keys)
            QVERIFY2(v.toJson().contains(key), qPrintable(key));
    }

    void blankValue()
    {
        // blank() takes the current time, so its timestamp can only be placed between a reading
        // before the call and one after it.
        const QDateTime before = QDateTime::currentDateTime();
        const AvailableAssessmentValue b = AvailableAssessmentValue::blank();
        QCOMPARE(b.id, 0);
        QCOMPARE(b.description, QString());
        QCOMPARE(b.assessmentId, 0);
        QCOMPARE(b.value, QString());
        // The blank value's image is an optional that holds an empty text, which is not equal to
        // the empty optional that decoding gives for a missing image.
        QCOMPARE(b.assessmentValueImage, std::optional<QString>(QString()));
        QVERIFY(b.createdAt >= before && b.createdAt <= QDateTime::currentDateTime());
        QCOMPARE(b.createdAt.timeSpec(), Qt::LocalTime);
        // copyWith() names the field by a member pointer and returns a changed copy; the timestamp
        // must be carried over and not taken anew.
        const AvailableAssessmentValue chosen = b.copyWith(&AvailableAssessmentValue::value, QStringLiteral("0.4"));
        QCOMPARE(chosen.value, QStringLiteral("0.4"));
        QCOMPARE(chosen.createdAt, b.createdAt);
    }

    void initialConfirmIsAPlainRecord()
    {
        const Assessment a = Assessment::fromJson(assessmentObject());
        const InitialAssessmentsConfirm c{a, std::nullopt, a};
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE(c, (InitialAssessmentsConfirm{a, std::nullopt, a}));
        // Clearing the next assessment alone must make the records unequal, so that field takes
        // part in the comparison.
        QVERIFY(c != c.copyWith(&InitialAssessmentsConfirm::nextAssessment, std::nullopt));
        QCOMPARE(qHash(c), qHash(InitialAssessmentsConfirm{a, std::nullopt, a}));
        QVERIFY(c.toString().startsWith("InitialAssessmentsConfirm(assessment: Assessment(id: 12,"));
        QVERIFY(c.toString().contains("primaryAssessment: null, nextAssessment: Assessment("));
    }
};

QTEST_GUILESS_MAIN(TestAssessmentRecords)
#include "tst_assessment_records.moc"
