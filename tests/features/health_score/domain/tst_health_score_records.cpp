/*
 * Checks how a body flag and the movement health score are read from JSON, with no server
 * involved. Flag rows are one valid object, or a copy with a single key changed, next to the
 * expected text or error. The score is read by a free function, so its test catches the exception
 * itself and builds the same "error: " form. A round trip covers writing and copying a flag.
 */
#include "features/record_table.h"
#include "user_body_flag.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::test;

class TestHealthScoreRecords : public QObject {
    Q_OBJECT
private slots:
    void flag_data()
    {
        addColumns();
        const QJsonObject f = parse(R"({"body_segment_id":3,"status":"RED","label":"Hips"})");
        QTest::newRow("complete") << f << "UserBodyFlag(bodySegmentId: 3, status: RED, label: Hips)";
        // An unknown status is kept as it came, not rejected. The expected text here is just a
        // piece of the record's full text.
        QTest::newRow("other status kept") << with(f, "status", "BLUE") << "status: BLUE,";
        QTest::newRow("extra key ignored") << with(f, "score", 40) << "UserBodyFlag(bodySegmentId: 3,";
        QTest::newRow("id as text") << with(f, "body_segment_id", "3") << R"(error: UserBodyFlag: "body_segment_id" must be an integer, got a text)";
        QTest::newRow("status number") << with(f, "status", 1) << R"(error: UserBodyFlag: "status" must be a text, got a number)";
        QTest::newRow("label list") << with(f, "label", QJsonArray{}) << R"(error: UserBodyFlag: "label" must be a text, got a list)";
        // Each key gives two rows, six in all, since a missing key and a null one have different
        // messages.
        for (const char *key : {"body_segment_id", "status", "label"}) {
            QTest::addRow("%s missing", key) << without(f, key) << QString("error: UserBodyFlag: \"%1\" is missing").arg(key);
            QTest::addRow("%s null", key) << with(f, key, QJsonValue::Null) << QString("error: UserBodyFlag: \"%1\" must not be null").arg(key);
        }
    }
    void flag() { KINU_CHECK_DECODING(UserBodyFlag); }

    void flagRoundTrip()
    {
        const UserBodyFlag f{3, body_flag_status::yellow, QStringLiteral("Hips")};
        const QJsonObject written = f.toJson();
        // QJsonObject keeps its keys sorted, so this order is alphabetical and says nothing about
        // the order of writing.
        QCOMPARE(written.keys(), (QStringList{"body_segment_id", "label", "status"}));
        QCOMPARE(UserBodyFlag::fromJson(written), f);
        QCOMPARE(f.copyWith(&UserBodyFlag::status, body_flag_status::green).status, QStringLiteral("GREEN"));
    }

    void score_data()
    {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QJsonObject{} << "0";
        QTest::newRow("null") << parse(R"({"movement_health_score":null})") << "0";
        QTest::newRow("72") << parse(R"({"movement_health_score":72})") << "72";
        QTest::newRow("text") << parse(R"({"movement_health_score":"72"})") << R"(error: MovementHealthScore: "movement_health_score" must be an integer, got a text)";
        // A fraction is neither rounded nor cut, and the message quotes the value 7.5 itself
        // instead of naming its type.
        QTest::newRow("real") << parse(R"({"movement_health_score":7.5})") << R"(error: MovementHealthScore: "movement_health_score" must be an integer, got 7.5)";
    }
    void score()
    {
        QFETCH(QJsonObject, result);
        QFETCH(QString, expected);
        QString got;
        // Number and failure end up in one string, so a row that should fail but decodes shows as
        // a plain mismatch.
        try {
            got = QString::number(movementHealthScoreFromJson(result));
        } catch (const KinuException &e) {
            got = "error: " + e.message();
        }
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestHealthScoreRecords)
#include "tst_health_score_records.moc"
