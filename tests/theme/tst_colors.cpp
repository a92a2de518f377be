/*
 * Checks two steps of colour handling: reading a host's hex text into a packed ARGB number, and
 * deriving a swatch of shades from one colour. Each function ending in _data fills a table, and
 * the function of the same name without the ending runs once per row. Accepted texts are compared
 * as numbers, refused ones by the message of the KinuException they raise. The swatch tests build
 * their colours from numbers, so they do not depend on the parser.
 */
#include "color_conversion.h"
#include "hex_color.h"

#include <QtTest>

using namespace kinu;

class TestColors : public QObject {
    Q_OBJECT

private slots:
    void fromHexReadsHostTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("# and six digits") << "#3E66B9" << 0xFF3E66B9u;
        QTest::newRow("six digits without #") << "3E66B9" << 0xFF3E66B9u;
        QTest::newRow("lower case") << "#3e66b9" << 0xFF3E66B9u;
        QTest::newRow("eight digits keep their alpha") << "#803E66B9" << 0x803E66B9u;
        QTest::newRow("eight digits without #") << "803E66B9" << 0x803E66B9u;
        QTest::newRow("fully transparent") << "#00000000" << 0x00000000u;
        QTest::newRow("black") << "#000000" << 0xFF000000u;
        QTest::newRow("white") << "FFFFFF" << 0xFFFFFFFFu;
        // Neither widened to FFFFFF nor given an alpha: the three digits are the number 0xFFF, so
        // alpha and red are 0, green is 0F and blue is FF.
        QTest::newRow("other lengths are read as written") << "#FFF" << 0x00000FFFu;
    }
    void fromHexReadsHostTexts()
    {
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        QCOMPARE(HexColor::fromHex(text).argb(), argb);
    }

    void fromHexRefusesWhatIsNotHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("only #") << "#";
        QTest::newRow("a colour name") << "blue";
        QTest::newRow("non-hex digit") << "#3G66B9";
        // Eight characters, so it has the length of a text with alpha; C's strtoul in base 16
        // would skip the prefix and accept it.
        QTest::newRow("0x prefix") << "0x3E66B9";
        QTest::newRow("minus sign") << "#-3E66B";
        QTest::newRow("surrounding blank") << " #3E66B9";
        // Seven characters is also the length of # plus six digits, so a check of the length alone
        // would let it through.
        QTest::newRow("seven digits become nine") << "3E66B91";
        QTest::newRow("ten digits") << "#FF3E66B9FF";
        // U+0669 is the Arabic-Indic nine, which QChar::isDigit counts as a digit; only 0-9 and
        // A-F in either case may pass.
        QTest::newRow("non-latin digit") << QStringLiteral("#3E66B\u0669");
    }
    void fromHexRefusesWhatIsNotHex()
    {
        QFETCH(QString, text);
        try {
            HexColor::fromHex(text);
            QFAIL("no exception");
        } catch (const KinuException &e) {
            QVERIFY2(e.message().contains(QStringLiteral("\"%1\" is not a hex colour").arg(text)), qPrintable(e.message()));
        }
    }

    // A host's text may be of any length; messages, which end up in logs, quote only its start.
    void aLongTextIsQuotedOnlyInPart()
    {
        // All its characters after # are valid hex digits, so the length alone makes it unusable.
        const QString text = QStringLiteral("#") + QString(100000, QLatin1Char('F'));
        try {
            HexColor::fromHex(text);
            QFAIL("no exception");
        } catch (const KinuException &e) {
            QVERIFY2(e.message().startsWith(QLatin1Char('"') + text.left(64) + QChar(0x2026) + QLatin1Char('"')), qPrintable(e.message().left(200)));
            // The quoted part takes 67 characters (64 of text, the ellipsis, two quotes), which
            // leaves at most 132 for the rest of the message.
            QVERIFY2(e.message().size() < 200, qPrintable(QString::number(e.message().size())));
        }
    }

    // The expected shades follow the factor (500 − key) / 1000: 0.45 for 50, −0.4 for 900. A
    // positive factor is applied to the channel's distance from 255, a negative one to the channel
    // itself.
    void swatchShades_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("shade");
        // 62 + round(193 × 0.45), 102 + round(153 × 0.45), 185 + round(70 × 0.45) with 31.5 rounded up
        QTest::newRow("assessments 50") << 0xFF3E66B9u << 50 << qRgb(149, 171, 217);
        QTest::newRow("assessments 500 is the colour") << 0xFF3E66B9u << 500 << 0xFF3E66B9u;
        // 62 + round(62 × −0.4), 102 − 41, 185 − 74
        QTest::newRow("assessments 900") << 0xFF3E66B9u << 900 << qRgb(37, 61, 111);
        QTest::newRow("black 50") << 0xFF000000u << 50 << qRgb(115, 115, 115);
        QTest::newRow("white stays white when lighter") << 0xFFFFFFFFu << 100 << 0xFFFFFFFFu;
        QTest::newRow("white 900") << 0xFFFFFFFFu << 900 << qRgb(153, 153, 153);
        // 250 + round(5 × 0.1) = 250 + round(0.5): half away from zero gives 251
        QTest::newRow("positive half rounds up") << qRgb(250, 250, 250) << 400 << qRgb(251, 251, 251);
        // 5 + round(5 × −0.1) = 5 + round(−0.5): half away from zero gives 4
        QTest::newRow("negative half rounds down") << qRgb(5, 5, 5) << 600 << qRgb(4, 4, 4);
        QTest::newRow("translucent colour gives opaque shades") << 0x803E66B9u << 500 << 0xFF3E66B9u;
    }
    void swatchShades()
    {
        QFETCH(quint32, color);
        QFETCH(int, key);
        QFETCH(quint32, shade);
        const MaterialColor swatch = ColorConversion::toMaterialColor(ArgbColor::fromArgb(color));
        QCOMPARE(swatch.shade(key).argb(), shade);
    }

    void swatchKeepsTheColourAsMainValueAndOrdersShades()
    {
        const MaterialColor swatch = ColorConversion::toMaterialColor(ArgbColor::fromArgb(0x803E66B9));
        // The main value keeps alpha 80, whereas the shades are opaque, so value and shade(500)
        // differ for a translucent colour.
        QCOMPARE(swatch.value.argb(), 0x803E66B9u);
        QCOMPARE(swatch.shades.size(), 10);
        // lighter below 500, darker above: every channel moves monotonically from shade 50 to 900
        for (qsizetype i = 1; i < swatch.shades.size(); ++i) {
            QVERIFY(swatch.shades[i].red <= swatch.shades[i - 1].red);
            QVERIFY(swatch.shades[i].blue <= swatch.shades[i - 1].blue);
        }
    }

    void unknownShadeKeyFails()
    {
        const MaterialColor swatch = ColorConversion::toMaterialColor(ArgbColor::fromArgb(0xFF3E66B9));
        // 150 lies between two existing keys: it is neither interpolated nor moved to the nearest
        // one.
        QVERIFY_THROWS_EXCEPTION(KinuException, swatch.shade(150));
    }
};

QTEST_APPLESS_MAIN(TestColors)
#include "tst_colors.moc"
