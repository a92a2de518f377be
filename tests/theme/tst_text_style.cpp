/*
 * Checks how a host's JSON maps become text styles, first one style through getTextStyle, then a
 * whole theme through TextTheme. A field that is absent or null stays unset, which means
 * inherited, except the weight, which becomes 400. A whole number that is no usable weight also
 * becomes 400, while other unusable values raise a KinuException naming the key. The theme tests
 * build on this: a host entry takes the place of a default style, and an error inside it is
 * reported under the entry's name.
 */
#include "text_theme.h"

#include <QtTest>

using namespace kinu;

namespace {
// JSON written with single quotes, which keeps the tables readable.
QJsonObject parse(QByteArray json)
{
    // The parameter is a copy because replace() changes it in place. Every apostrophe turns into a
    // double quote, so no text in the tables can contain one.
    const QJsonDocument doc = QJsonDocument::fromJson(json.replace('\'', '"'));
    // A typo in a table gives a null document, not an exception. Where Q_ASSERT is compiled out,
    // object() would then return an empty map and the row would run as "{}".
    Q_ASSERT(doc.isObject());
    return doc.object();
}
} // namespace

class TestTextStyle : public QObject {
    Q_OBJECT

private slots:
    void getTextStyleReadsHostMaps_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("family"); // null: inherited
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("size"); // 0: inherited
        QTest::newRow("all three") << QByteArray("{'font':'Roboto','weight':900,'size':20}") << "Roboto" << 900 << 20.0;
        QTest::newRow("weight 700 kept") << QByteArray("{'weight':700}") << QString() << 700 << 0.0;
        // Only whole hundreds from 100 to 900 are kept; 750 is not rounded to a neighbour but
        // replaced by 400.
        QTest::newRow("weight 750 becomes 400") << QByteArray("{'weight':750}") << QString() << 400 << 0.0;
        QTest::newRow("weight 100 kept") << QByteArray("{'weight':100}") << QString() << 100 << 0.0;
        QTest::newRow("weight 1000 becomes 400") << QByteArray("{'weight':1000}") << QString() << 400 << 0.0;
        QTest::newRow("weight 0 becomes 400") << QByteArray("{'weight':0}") << QString() << 400 << 0.0;
        QTest::newRow("negative weight becomes 400") << QByteArray("{'weight':-100}") << QString() << 400 << 0.0;
        // Past the range of a 32-bit int, yet still a whole number, so it falls back like 1000
        // does. A size that large is refused instead.
        QTest::newRow("huge weight becomes 400") << QByteArray("{'weight':9000000000}") << QString() << 400 << 0.0;
        QTest::newRow("weight absent") << QByteArray("{'size':13}") << QString() << 400 << 13.0;
        // 1 and 1000 are both inside the allowed range; the table of refused values holds their
        // neighbours 0 and 1001.
        QTest::newRow("smallest size") << QByteArray("{'size':1}") << QString() << 400 << 1.0;
        QTest::newRow("largest size") << QByteArray("{'size':1000}") << QString() << 400 << 1000.0;
        QTest::newRow("size absent") << QByteArray("{'font':'Lato','weight':600}") << "Lato" << 600 << 0.0;
        QTest::newRow("font absent") << QByteArray("{'weight':800,'size':18}") << QString() << 800 << 18.0;
        QTest::newRow("nulls are absent") << QByteArray("{'font':null,'weight':null,'size':null}") << QString() << 400 << 0.0;
        QTest::newRow("empty map") << QByteArray("{}") << QString() << 400 << 0.0;
        QTest::newRow("other keys ignored") << QByteArray("{'color':'#000000','size':12}") << QString() << 400 << 12.0;
    }
    void getTextStyleReadsHostMaps()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(double, size);
        const TextStyle style = getTextStyle(parse(json));
        // The table cannot hold an empty optional, so a null QString stands for it, and 0 does the
        // same for the size. 0 is free for that use because a host's size of 0 is refused.
        QCOMPARE(style.fontFamily, family.isNull() ? std::nullopt : std::optional<QString>(family));
        QCOMPARE(style.weight, weight);
        QCOMPARE(style.size, size == 0 ? std::nullopt : std::optional<double>(size));
    }

    void getTextStyleRefusesWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        // Sizes must be whole numbers: 14.5 is refused rather than rounded.
        QTest::newRow("real size") << QByteArray("{'size':14.5}") << "size";
        QTest::newRow("size 0") << QByteArray("{'size':0}") << "size";
        QTest::newRow("negative size") << QByteArray("{'size':-12}") << "size";
        QTest::newRow("size 1001") << QByteArray("{'size':1001}") << "size";
        // One more than the largest 32-bit int. It has no fraction, so only a range check made
        // before narrowing to int catches it.
        QTest::newRow("size 2^31") << QByteArray("{'size':2147483648}") << "size";
        QTest::newRow("size 2^53") << QByteArray("{'size':9007199254740992}") << "size";
        QTest::newRow("size as text") << QByteArray("{'size':'13'}") << "size";
        // Unlike 750, which is a whole number and becomes 400, a fraction counts as a wrong type
        // and raises an error.
        QTest::newRow("real weight") << QByteArray("{'weight':700.5}") << "weight";
        QTest::newRow("weight as text") << QByteArray("{'weight':'bold'}") << "weight";
        QTest::newRow("weight as boolean") << QByteArray("{'weight':true}") << "weight";
        QTest::newRow("font as number") << QByteArray("{'font':12}") << "font";
        QTest::newRow("font as list") << QByteArray("{'font':['Lato']}") << "font";
    }
    void getTextStyleRefusesWrongTypes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        try {
            getTextStyle(parse(json));
            // QFAIL records the failure and returns from the function, so a style that is wrongly
            // accepted cannot pass unnoticed.
            QFAIL("no exception");
        } catch (const KinuException &e) {
            // The key is looked for with its quotes, so the bare word "size" elsewhere in the
            // message is not enough.
            QVERIFY2(e.message().contains(QLatin1Char('"') + key + QLatin1Char('"')), qPrintable(e.message()));
        }
    }

    void defaultTextTheme_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("display_large") << "display_large" << 45.0 << 800;
        QTest::newRow("display_medium") << "display_medium" << 42.0 << 700;
        QTest::newRow("display_small") << "display_small" << 36.0 << 700;
        QTest::newRow("headline_large") << "headline_large" << 28.0 << 800;
        QTest::newRow("headline_medium") << "headline_medium" << 24.0 << 800;
        QTest::newRow("headline_small") << "headline_small" << 18.0 << 700;
        QTest::newRow("title_large") << "title_large" << 16.0 << 700;
        QTest::newRow("title_medium") << "title_medium" << 16.0 << 600;
        QTest::newRow("title_small") << "title_small" << 14.0 << 800;
        QTest::newRow("body_large") << "body_large" << 14.0 << 400;
        QTest::newRow("body_medium") << "body_medium" << 12.0 << 400;
        QTest::newRow("body_small") << "body_small" << 10.0 << 400;
        QTest::newRow("label_large") << "label_large" << 12.0 << 600;
        QTest::newRow("label_medium") << "label_medium" << 12.0 << 400;
        QTest::newRow("label_small") << "label_small" << 11.0 << 600;
    }
    void defaultTextTheme()
    {
        QFETCH(QString, key);
        QFETCH(double, size);
        QFETCH(int, weight);
        // read back through the host keys, so a key typo in the table shows up as a missing entry
        const QJsonValue entry = TextTheme::defaults().toJson().value(key);
        // value() gives an undefined value for a missing key, which is not an object, so the
        // failure prints the key that is absent.
        QVERIFY2(entry.isObject(), qPrintable(key));
        // The family is not a column because all fifteen default styles share Montserrat.
        QCOMPARE(TextStyle::fromJson(entry.toObject()), (TextStyle{QStringLiteral("Montserrat"), weight, size}));
    }

    void hostStyleReplacesTheDefaultAsAWhole()
    {
        const TextTheme theme = TextTheme::fromJson(parse("{'body_medium':{'size':13}}"));
        // The default has family Montserrat, weight 400 and size 12. The weight would be 400
        // either way, so the unset family is what shows that the host's style was not merged with
        // the default.
        QCOMPARE(theme.bodyMedium, (TextStyle{std::nullopt, 400, 13.0}));
        QCOMPARE(theme.bodyLarge, TextTheme::defaults().bodyLarge);
        // A null entry counts as absent and leaves the default style in place, just as null fields
        // do inside a style.
        QCOMPARE(TextTheme::fromJson(parse("{'body_medium':null}")), TextTheme::defaults());
    }

    void badEntryNamesTheEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The size is refused while the style is read; the theme has to add which of its entries
        // that style belongs to.
        QTest::newRow("real size") << QByteArray("{'title_small':{'size':14.5}}") << "\"title_small\" is not usable";
        // Here there is no map to read fields from, so the message differs from the one for a bad
        // field.
        QTest::newRow("not an object") << QByteArray("{'title_small':'big'}") << "\"title_small\" must be an object";
    }
    void badEntryNamesTheEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        try {
            TextTheme::fromJson(parse(json));
            QFAIL("no exception");
        } catch (const KinuException &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
    }
};

// No application object is created; the tests run without an event loop. The class is declared in
// a .cpp file, so the moc output has to be included after it.
QTEST_APPLESS_MAIN(TestTextStyle)
#include "tst_text_style.moc"
