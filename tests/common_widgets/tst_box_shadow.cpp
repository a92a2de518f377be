/*
 * Checks box and text shadows by reading the alpha of rendered images, without a window. A
 * standard shadow is turned into a map, parsed into a ShadowSpec and handed to a painter, so the
 * tests cover that whole path. Position is judged by the centre of mass of the alpha, blur by how
 * far and how strongly the alpha reaches, and the quick way of building a box shadow by comparing
 * it with the plain one pixel by pixel.
 */
#include "box_shadow_painter.h"
#include "standard_shadows.h"
#include "text_shadow_painter.h"

#include <QtTest>

using namespace kinu;

namespace {

// Builds the map that ShadowSpec::fromMap() reads. fromRgba() is needed to keep the alpha, since
// QColor's constructor from a QRgb makes the colour opaque.
QVariantMap mapOf(const BoxShadow &s)
{
    return {{"color", QColor::fromRgba(s.color)}, {"offsetX", s.offsetX}, {"offsetY", s.offsetY}, {"blur", s.blur}, {"spread", s.spread}};
}

// Centre of mass of the shadow's alpha, in image pixels.
QPointF alphaCentroid(const QImage &image)
{
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            sum += a;
            // Each pixel counts at its centre, hence the 0.5: an evenly filled row of 10 pixels
            // gives 5.0, half its width, which can be compared directly with box coordinates.
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
        }
    }
    // An image without any alpha has no centre; it gives (0, 0) instead of a division by zero.
    return sum > 0 ? QPointF(sx / sum, sy / sum) : QPointF();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without that ending runs once per row.
class TestBoxShadow : public QObject {
    Q_OBJECT

private slots:
    void theHiddenShadowCastsNothing()
    {
        for (ShadowKind kind : allShadowKinds) {
            // The second argument of resolve() hides the shadow. The hidden one still goes through
            // the map, and has to come out with no margin and a null image, not a transparent one.
            const ShadowSpec hidden = ShadowSpec::fromMap(mapOf(StandardShadows::resolve(kind, true)));
            QVERIFY(!hidden.casts());
            QCOMPARE(hidden.extent(), 0.0);
            QVERIFY(BoxShadowPainter::render(QSizeF(100, 50), 10, hidden).isNull());
            QVERIFY(ShadowSpec::fromMap(mapOf(StandardShadows::resolve(kind, false))).casts());
        }
        // An empty map and elevation 0 are the two other ways to ask for no shadow.
        QVERIFY(!ShadowSpec::fromMap({}).casts());
        QVERIFY(!ShadowSpec::forElevation(0).casts());
        QVERIFY(ShadowSpec::forElevation(6).casts());
    }

    void shadowSitsUnderTheBoxMovedByItsOffset_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("card") << int(ShadowKind::Card);
        QTest::newRow("open tile") << int(ShadowKind::OpenTile);
        QTest::newRow("round button") << int(ShadowKind::RoundButton);
        QTest::newRow("footer casts upwards") << int(ShadowKind::Footer);
    }
    void shadowSitsUnderTheBoxMovedByItsOffset()
    {
        QFETCH(int, kind);
        const BoxShadow standard = StandardShadows::of(ShadowKind(kind));
        const ShadowSpec spec = ShadowSpec::fromMap(mapOf(standard));
        // Big enough for a flat middle: the centre is 40 units from the nearest edge, so the blur
        // does not thin it and the colour's own alpha can be expected there.
        const QSizeF box(120, 80);
        const QImage image = BoxShadowPainter::render(box, 20, spec);
        // The extent is the margin added on each of the four sides, so a point of the box lies at
        // that point plus e in the image. The box's centre is therefore at (e + 60, e + 40) before
        // the offset.
        const qreal e = spec.extent();
        QCOMPARE(image.size(), QSize(int(box.width() + 2 * e), int(box.height() + 2 * e)));

        // Inside the shape, far from its edges, the shadow has the colour's full alpha (0x29)...
        const QPoint middle(int(e + box.width() / 2 + standard.offsetX), int(e + box.height() / 2 + standard.offsetY));
        QCOMPARE(qAlpha(image.pixel(middle)), 0x29);
        // ...it fades to nothing at the image's border...
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
        // ...and its mass is centred on the box moved by the offset.
        const QPointF centroid = alphaCentroid(image);
        QVERIFY(qAbs(centroid.x() - (e + box.width() / 2 + standard.offsetX)) < 0.5);
        QVERIFY(qAbs(centroid.y() - (e + box.height() / 2 + standard.offsetY)) < 0.5);
    }

    void largerBlurSpreadsFurther()
    {
        // The two specs differ in blur alone; colour, offset and spread are equal, so a difference
        // in alpha can come from nothing else.
        ShadowSpec narrow{QColor(0, 0, 0, 0x29), QPointF(), 4, 0};
        ShadowSpec wide{QColor(0, 0, 0, 0x29), QPointF(), 12, 0};
        const QImage a = BoxShadowPainter::render(QSizeF(60, 60), 0, narrow);
        const QImage b = BoxShadowPainter::render(QSizeF(60, 60), 0, wide);
        // 3 units outside the box's left edge, half-way down.
        const int alphaNarrow = qAlpha(a.pixel(int(narrow.extent()) - 3, a.height() / 2));
        // Each image has its own margin, so the column is counted back from that image's extent.
        // One fixed column would lie at different distances from the two boxes.
        const int alphaWide = qAlpha(b.pixel(int(wide.extent()) - 3, b.height() / 2));
        QVERIFY2(alphaWide > alphaNarrow, qPrintable(QStringLiteral("%1 vs %2").arg(alphaWide).arg(alphaNarrow)));
    }

    // A long box's shadow is made from its corners with the middle repeated; it must not differ by a single pixel
    // from painting and blurring the whole box (fractional sizes and offsets, every standard shadow, scale 2).
    void repeatingTheMiddleMatchesTheWholeBox_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("list card") << QSizeF(358, 92) << 16.0 << int(ShadowKind::Card) << 1.0;
        QTest::newRow("thumbnail, fractional width") << QSizeF(103.333, 68) << 8.0 << int(ShadowKind::Card) << 1.0;
        QTest::newRow("directory card") << QSizeF(260, 220) << 12.0 << int(ShadowKind::LightCard) << 1.0;
        QTest::newRow("open tile") << QSizeF(358, 420.5) << 20.0 << int(ShadowKind::OpenTile) << 1.0;
        QTest::newRow("footer casts upwards") << QSizeF(390, 80) << 0.0 << int(ShadowKind::Footer) << 1.0;
        // Two corners of radius 20 fill the 40 units completely, so no straight stretch is left to
        // repeat and render() has to cope without one.
        QTest::newRow("round button, nothing to cut") << QSizeF(40, 40) << 20.0 << int(ShadowKind::RoundButton) << 1.0;
        // At scale 2 the box covers 780 x 112 pixels, so cuts and repeats have to be right in
        // pixels, not in units.
        QTest::newRow("app bar at scale 2") << QSizeF(390, 56) << 0.0 << int(ShadowKind::Card) << 2.0;
    }
    void repeatingTheMiddleMatchesTheWholeBox()
    {
        QFETCH(QSizeF, box);
        QFETCH(qreal, radius);
        QFETCH(int, kind);
        QFETCH(qreal, scale);
        const ShadowSpec spec = ShadowSpec::fromMap(mapOf(StandardShadows::of(ShadowKind(kind))));
        const QImage fast = BoxShadowPainter::render(box, radius, spec, scale);
        const QImage whole = BoxShadowPainter::renderWhole(box, radius, spec, scale);
        // Compared first so that a wrong size shows up as two sizes, not just as two images that
        // differ.
        QCOMPARE(fast.size(), whole.size());
        QCOMPARE(fast, whole);
    }

    void elevatedShadowRepeatsTheSameWay()
    {
        // The same check for a spec that comes from an elevation instead of a map, once with
        // square corners and once with radius 12.
        const ShadowSpec raised = ShadowSpec::forElevation(3);
        QCOMPARE(BoxShadowPainter::render(QSizeF(390, 56), 0, raised), BoxShadowPainter::renderWhole(QSizeF(390, 56), 0, raised));
        QCOMPARE(BoxShadowPainter::render(QSizeF(260, 220), 12, raised), BoxShadowPainter::renderWhole(QSizeF(260, 220), 12, raised));
    }

    // A text's shadow is its glyphs blurred, not a sharp copy: with the theme's blur it reaches past where the
    // sharp copy ends and is fainter at its core; it sits under the text moved by the offset; hidden, it is nothing.
    void textShadowIsTheGlyphsBlurred_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("text (blur 2)") << int(ShadowKind::Text);
        QTest::newRow("countdown (blur 6)") << int(ShadowKind::LightCard);
    }
    void textShadowIsTheGlyphsBlurred()
    {
        QFETCH(int, kind);
        const BoxShadow standard = StandardShadows::of(ShadowKind(kind));
        TextLayoutSpec layout{QStringLiteral("0:35"), QFont(), 0, Qt::AlignLeft, TextLayoutSpec::NoWrap};
        layout.font.setPixelSize(40);
        const QSizeF box(110, 50);
        const ShadowSpec blurred = ShadowSpec::fromMap(mapOf(standard));
        ShadowSpec sharp = blurred;
        // A copy with the blur alone removed; colour and offset stay, so the two renderings can be
        // compared pixel by pixel.
        sharp.blur = 0;
        const QImage soft = TextShadowPainter::render(layout, box, blurred);
        const QImage hard = TextShadowPainter::render(layout, box, sharp);
        QVERIFY(!soft.isNull() && !hard.isNull());

        // Compared at the same place of the text's box.
        const int shift = int(blurred.extent() - sharp.extent());
        int beyond = 0, softCore = 0, hardCore = 0;
        for (int y = 0; y < hard.height(); ++y)
            for (int x = 0; x < hard.width(); ++x) {
                // The margins differ with the blur, so the sharp image's coordinates are moved by
                // the difference. With extents of 10 and 4, sharp pixel (0, 0) would be compared
                // with soft pixel (6, 6).
                const int a = qAlpha(soft.pixel(x + shift, y + shift));
                const int b = qAlpha(hard.pixel(x, y));
                // Counts the pixels that the blur reaches and the sharp copy leaves empty. More
                // than 100 are asked for, so a few stray edge pixels do not pass as a blur.
                beyond += b == 0 && a > 0;
                // The core is the highest alpha found anywhere. Blurring thin strokes mixes them
                // with the empty space around them, which lowers that peak.
                softCore = std::max(softCore, a);
                hardCore = std::max(hardCore, b);
            }
        QVERIFY2(beyond > 100, qPrintable(QString::number(beyond)));
        QVERIFY2(softCore < hardCore, qPrintable(QStringLiteral("%1 vs %2").arg(softCore).arg(hardCore)));
        // Both images carry the same offset, so it cancels out along with the shift. What is left
        // is any drift caused by the blur itself, and it must stay below half a pixel.
        const QPointF moved = alphaCentroid(soft) - alphaCentroid(hard) - QPointF(shift, shift);
        QVERIFY2(moved.manhattanLength() < 0.5, qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));

        const ShadowSpec hidden = ShadowSpec::fromMap(mapOf(StandardShadows::resolve(ShadowKind(kind), true)));
        QVERIFY(TextShadowPainter::render(layout, box, hidden).isNull());
        // shared() has to give the same pixels as a direct render() of the same text, box and
        // spec.
        QCOMPARE(TextShadowPainter::shared(layout, box, blurred), soft);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here,
// after the class, for the test to link.
QTEST_MAIN(TestBoxShadow)
#include "tst_box_shadow.moc"
