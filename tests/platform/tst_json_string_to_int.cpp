/*
 * Checks the JsonStringToInt field type through a small record with one such field. Reading takes
 * numbers and texts, turns a text that is no integer into 0 and refuses other kinds with a
 * message; writing produces a text.
 */
#include "json_string_to_int.h"

#include <QtTest>

using namespace kinu;

namespace {
struct Holder {
    int n = 0;
    static const auto &fields()
    {
        // Built once, on the first call, and shared afterwards. The field is required, so a
        // missing key is an error and not 0.
        static const auto f = std::make_tuple(required<JsonStringToInt>("n", "n", &Holder::n));
        return f;
    }
    KINU_RECORD(Holder)
};
} // namespace

class TestJsonStringToInt : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");   // the object {"n": ...}
        QTest::addColumn<QString>("expected");  // the value read, or the failure message
        QTest::newRow("whole number") << QByteArray(R"({"n":7})") << "7";
        QTest::newRow("real truncated") << QByteArray(R"({"n":7.9})") << "7";
        QTest::newRow("negative real toward zero") << QByteArray(R"({"n":-7.9})") << "-7";
        QTest::newRow("zero") << QByteArray(R"({"n":0})") << "0";
        QTest::newRow("text") << QByteArray(R"({"n":"7"})") << "7";
        QTest::newRow("negative text") << QByteArray(R"({"n":"-12"})") << "-12";
        QTest::newRow("text with blanks") << QByteArray(R"({"n":" 12 "})") << "12";
        QTest::newRow("not a number") << QByteArray(R"({"n":"abc"})") << "0";
        // A number with a fraction is cut to 7, but the same digits as text are no integer and
        // give 0.
        QTest::newRow("real as text") << QByteArray(R"({"n":"7.9"})") << "0";
        QTest::newRow("empty text") << QByteArray(R"({"n":""})") << "0";
        QTest::newRow("hex text") << QByteArray(R"({"n":"0x1F"})") << "0";
        // 99999999999 is above 2147483647, the largest 32-bit int, and gives 0 instead of a
        // wrapped or capped value.
        QTest::newRow("text out of range") << QByteArray(R"({"n":"99999999999"})") << "0";
        // null and a missing key are told apart by their messages, and neither falls back to 0 as
        // an unreadable text does.
        QTest::newRow("null") << QByteArray(R"({"n":null})") << R"(Holder: "n" must not be null)";
        QTest::newRow("missing") << QByteArray(R"({})") << R"(Holder: "n" is missing)";
        QTest::newRow("boolean") << QByteArray(R"({"n":true})") << R"(Holder: "n" must be an integer or a text, got a boolean)";
        QTest::newRow("list") << QByteArray(R"({"n":[1]})") << R"(Holder: "n" must be an integer or a text, got a list)";
        QTest::newRow("object") << QByteArray(R"({"n":{}})") << R"(Holder: "n" must be an integer or a text, got an object)";
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QString got;
        // Value and failure message end up in the same string, so one expected column serves both
        // kinds of row.
        try {
            got = QString::number(Holder::fromJson(QJsonDocument::fromJson(json).object()).n);
        } catch (const KinuException &e) {
            got = e.message();
        }
        QCOMPARE(got, expected);
    }

    void writing_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("7") << 7 << "7";
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("-3") << -3 << "-3";
    }
    void writing()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        const QJsonValue written = Holder{value}.toJson().value("n");
        // The written form is a text even though a number would be read as well.
        QVERIFY(written.isString());
        QCOMPARE(written.toString(), text);
        // Reading back what was written must give the same number, the sign included.
        QCOMPARE(Holder::fromJson(Holder{value}.toJson()).n, value);
    }
};

QTEST_GUILESS_MAIN(TestJsonStringToInt)
#include "tst_json_string_to_int.moc"
