/*
 * Checks contrastRatio against fixed figures, then runs readableColour over a table of colour
 * pairs and measures each result with contrastRatio again. The second part therefore relies on the
 * first: a wrong ratio would also mislead the checks on the adjusted colours. QtTest pairs the
 * table with its test through the _data suffix and runs the test once per row.
 */
#include "text_contrast.h"

#include <QtTest>

using namespace kinu;

class TestTextContrast : public QObject {
    Q_OBJECT

private slots:
    // WCAG's own figures: black on white, the grey that just passes, a colour on itself.
    void measuresAsWcag()
    {
        // Ratios are compared as whole hundredths, so 21:1 becomes 2100 and floating-point noise
        // is rounded away.
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
        QCOMPARE(contrastRatio(QColor(0x3E, 0x66, 0xB9), QColor(0x3E, 0x66, 0xB9)), 1.0);
    }

    void readableColourStandsOut_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        // True where the colour must come back exactly as given because it already has enough
        // contrast.
        QTest::addColumn<bool>("unchanged");

        QTest::newRow("navy on white") << QColor(0x17, 0x29, 0x57) << QColor(Qt::white) << true;
        QTest::newRow("blue on white") << QColor(0x3E, 0x66, 0xB9) << QColor(Qt::white) << true;
        QTest::newRow("teal on white") << QColor(0x38, 0xBF, 0xA7) << QColor(Qt::white) << false;
        QTest::newRow("orange on white") << QColor(0xF5, 0x8E, 0x65) << QColor(Qt::white) << false;
        // The only translucent background: alpha 26 of 255 is about 0.1, which over white gives
        // roughly (254, 243, 239).
        QTest::newRow("orange on its own tint") << QColor(0xF5, 0x8E, 0x65) << QColor(0xF5, 0x8E, 0x65, 26) << false;
        QTest::newRow("yellow on navy") << QColor(0xF1, 0xE6, 0x43) << QColor(0x17, 0x29, 0x57) << true;
        QTest::newRow("grey on navy") << QColor(0x55, 0x55, 0x55) << QColor(0x17, 0x29, 0x57) << false;
        QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << false;
    }
    // Where it must change, the colour keeps its hue and only just reaches the contrast.
    void readableColourStandsOut()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, unchanged);

        const qreal a = background.alphaF();
        // Contrast needs an opaque colour, so the background is blended over white; with alpha 1
        // this is the background itself.
        const QColor under = QColor::fromRgbF(background.redF() * a + 1 - a, background.greenF() * a + 1 - a, background.blueF() * a + 1 - a);
        const QColor readable = readableColour(colour, background);
        QVERIFY2(contrastRatio(readable, under) >= kMinimumTextContrast, qPrintable(readable.name()));
        QCOMPARE(readable == colour, unchanged);
        // Greys and white have no hue to compare (Qt reports -1), so those rows stop here.
        if (!unchanged && colour.hslSaturationF() > 0.1) {
            QVERIFY(qAbs(readable.hslHueF() - colour.hslHueF()) < 0.02);
            // Goes halfway back to the original lightness; if that still had ample contrast, the
            // colour was shifted too far.
            const QColor lessShifted = QColor::fromHslF(readable.hslHueF(), readable.hslSaturationF(),
                                                        (readable.lightnessF() + colour.lightnessF()) / 2);
            QVERIFY(contrastRatio(lessShifted, under) < kMinimumTextContrast + 1);
        }
    }
};

QTEST_MAIN(TestTextContrast)
#include "tst_text_contrast.moc"
