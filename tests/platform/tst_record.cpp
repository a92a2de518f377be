/*
 * Checks how records described by a static tuple of fields decode from JSON, encode back, copy,
 * compare and hash. Two small records serve as subjects, one held as a list inside the other, so
 * nested decoding is covered too. Decoding is table-driven: a row's JSON ends up either as the
 * record's text form or as the exception's message, and both are compared as one string. The other
 * tests build records directly and check that encoding, copying with changes and list decoding
 * agree with that.
 */
#include "record.h"

#include <QtTest>

using namespace kinu;

namespace kinu {
struct Tag {
    QString name;
    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("name", "name", &Tag::name));
        return f;
    }
    KINU_RECORD(Tag)
};

struct Sample {
    int id = 0;
    QString title;
    std::optional<int> order;
    double weight = 1.0;
    bool active = false;
    QList<Tag> tags;
    static const auto &fields()
    {
        // The first string names the field in the text form, the second in JSON and in failure
        // messages: active prints as "active: true" but is read from "is_active". The tuple's
        // order is the order of the text form. Decoding defaults stand here, not in the member
        // initialisers: title starts empty in C++ but decodes to "untitled" when absent.
        static const auto f = std::make_tuple(required("id", "id", &Sample::id),
                                              withDefault("title", "title", &Sample::title, QStringLiteral("untitled")),
                                              optional("order", "order", &Sample::order),
                                              withDefault("weight", "weight", &Sample::weight, 1.0),
                                              withDefault("active", "is_active", &Sample::active, false),
                                              withDefault("tags", "tags", &Sample::tags, QList<Tag>{}));
        return f;
    }
    KINU_RECORD(Sample)
};
} // namespace kinu

class TestRecord : public QObject {
    Q_OBJECT
private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expectedText"); // the text form, or the failure message
        QTest::newRow("all given") << QByteArray(R"({"id":1,"title":"Squat","order":2,"weight":2.5,"is_active":true,"tags":[{"name":"a"}]})")
                                   << "Sample(id: 1, title: Squat, order: 2, weight: 2.5, active: true, tags: [Tag(name: a)])";
        QTest::newRow("defaults when absent") << QByteArray(R"({"id":3})")
                                              << "Sample(id: 3, title: untitled, order: null, weight: 1.0, active: false, tags: [])";
        // Null counts as absent only where a field may be absent; the required id fails on null
        // below, with a message of its own.
        QTest::newRow("null is absent") << QByteArray(R"({"id":3,"title":null,"order":null})")
                                        << "Sample(id: 3, title: untitled, order: null, weight: 1.0, active: false, tags: [])";
        QTest::newRow("required missing") << QByteArray(R"({"title":"x"})") << R"(Sample: "id" is missing)";
        QTest::newRow("required null") << QByteArray(R"({"id":null})") << R"(Sample: "id" must not be null)";
        QTest::newRow("int sent as text") << QByteArray(R"({"id":"7"})") << R"(Sample: "id" must be an integer, got a text)";
        QTest::newRow("int with fraction") << QByteArray(R"({"id":7.5})") << R"(Sample: "id" must be an integer, got 7.5)";
        // 4294967296 is 2^32, which would become 0 if cut to 32 bits. The message shows it as a
        // double with six significant digits.
        QTest::newRow("int beyond 32 bits") << QByteArray(R"({"id":4294967296})") << R"(Sample: "id" is out of the integer range: 4.29497e+09)";
        QTest::newRow("largest int") << QByteArray(R"({"id":2147483647})")
                                     << "Sample(id: 2147483647, title: untitled, order: null, weight: 1.0, active: false, tags: [])";
        QTest::newRow("bool as number") << QByteArray(R"({"id":1,"is_active":1})") << R"(Sample: "is_active" must be a boolean, got a number)";
        QTest::newRow("list item of wrong type") << QByteArray(R"({"id":1,"tags":[{"name":"a"},3]})")
                                                 << R"(Sample: "tags[1]" must be an object, got a number)";
        // The message names the inner record, Tag, and gives no position in the list, unlike the
        // wrong-typed item above.
        QTest::newRow("nested record fails") << QByteArray(R"({"id":1,"tags":[{}]})") << R"(Tag: "name" is missing)";
    }
    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expectedText);
        QString got;
        try {
            // Malformed JSON gives a null document and so an empty object: a typo in a row would
            // show up as a missing id, not as a parse error.
            got = Sample::fromJson(QJsonDocument::fromJson(json).object()).toString();
        } catch (const KinuException &e) {
            got = e.message();
        }
        QCOMPARE(got, expectedText);
    }

    void toJsonRoundTrip()
    {
        const Sample s{4, QStringLiteral("Lunge"), 3, 0.5, true, {Tag{QStringLiteral("legs")}}};
        QCOMPARE(Sample::fromJson(s.toJson()), s);
        QCOMPARE(s.toJson().value("is_active").toBool(), true);
        const Sample noOrder = s.copyWith(&Sample::order, std::nullopt);
        // The key has to be written with a null value: a left-out key would read as undefined, for
        // which isNull() is false.
        QVERIFY(noOrder.toJson().value("order").isNull());
        QCOMPARE(Sample::fromJson(noOrder.toJson()), noOrder);
    }

    void equalityAndHashFollowEveryField()
    {
        const Sample a{1, QStringLiteral("x"), std::nullopt, 1.0, false, {Tag{QStringLiteral("t")}}};
        Sample b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b = a.copyWith(&Sample::tags, QList<Tag>{Tag{QStringLiteral("u")}});
        QVERIFY(a != b);
        // Unequal records may share a hash in general; this pair differs only in the nested list,
        // so it shows that tags take part.
        QVERIFY(qHash(a) != qHash(b));
        const Sample c = a.copyWith(&Sample::id, 2, &Sample::title, QStringLiteral("y"));
        QCOMPARE(c.id, 2);
        QCOMPARE(c.title, QStringLiteral("y"));
        QCOMPARE(c.tags, a.tags);
    }

    void listFromJsonKeepsOrderAndRejectsNonObjects()
    {
        const auto list = listFromJson<Tag>(QJsonDocument::fromJson(R"([{"name":"b"},{"name":"a"}])").array());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].name, QStringLiteral("b"));
        // One bad item fails the whole list; it is not skipped.
        QVERIFY_THROWS_EXCEPTION(KinuException, listFromJson<Tag>(QJsonDocument::fromJson(R"([{"name":"b"},"a"])").array()));
        QVERIFY_THROWS_EXCEPTION(KinuException, listFromJson<Tag>(QJsonValue(QStringLiteral("x"))));
    }
};

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
