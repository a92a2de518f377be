/*
 * Checks how shared components look and react in a window: taps and label of the primary button,
 * shadows with and without the host's switch, and the selected border of the option button. Each
 * test builds its own harness, loads QML, shows the window, then clicks or grabs a frame. Pixel
 * checks work on the grabbed frame, so they cover what the scene graph draws, and the drop shadow
 * is held against the image that BoxShadowPainter renders.
 */
#include "box_shadow_painter.h"
#include "drop_shadow_box.h"
#include "qml_harness.h"

#include <QtTest>

using namespace kinu;

namespace {

// Every component that can cast a shadow, each asked to cast it.
const QByteArray kShadowedComponents =
    "Column {\n"
    "  spacing: 24\n"
    "  CircleIconButton { iconSource: \"assets/play_icon.svg\"; diameter: 48; innerPadding: 12 }\n"
    "  CustomBackButton {}\n"
    "  CustomCloseButton {}\n"
    "  CustomRectableButton { width: 120; height: 40; label: \"Bands\"; selected: true }\n"
    "  PrimaryButton { label: \"Confirm\" }\n"
    "  RoundedContainer { objectName: \"card\"; width: 300; height: 60 }\n"
    "  PoweredByBottom { width: 390; height: 60; hasShadow: true }\n"
    "  InstructionsList { width: 300; instructions: [\"Stand tall\", \"Breathe\"] }\n"
    "  ExpandedTile { width: 390; title: Component { Text { text: \"Closed\" } } }\n"
    "  ExpandedTile { width: 390; title: Component { Text { text: \"Open\" } }\n"
    "                 controller: ExpandedTileController { open: true } }\n"
    "}\n";

} // namespace

class TestComponentLooks : public QObject {
    Q_OBJECT

private slots:
    void busyPrimaryButtonIgnoresTaps_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("expectedActivations");
        // The one row in which a tap counts; being busy or being disabled is each enough to block
        // it.
        QTest::newRow("ready") << false << true << 1;
        QTest::newRow("busy") << true << true << 0;
        QTest::newRow("not enabled") << false << false << 0;
    }
    void busyPrimaryButtonIgnoresTaps()
    {
        QFETCH(bool, busy);
        QFETCH(bool, enabled);
        QFETCH(int, expectedActivations);

        test::QmlHarness harness;
        QQuickItem *button = harness.load("PrimaryButton { label: \"Confirm\" }");
        QVERIFY(button);
        button->setProperty("busy", busy);
        button->setEnabled(enabled);
        QVERIFY(harness.show());
        // `activated` belongs to the loaded type, unknown to a QQuickItem pointer at compile time,
        // so the signal is named by string. The spy has to exist before the click, or the signal
        // is missed.
        QSignalSpy activated(button, SIGNAL(activated()));

        harness.click(button);

        QCOMPARE(activated.count(), expectedActivations);
        // The property has to agree with what the tap did, so that whoever reads acceptsTaps is
        // not misled.
        QCOMPARE(button->property("acceptsTaps").toBool(), expectedActivations == 1);
        // The size is the button's own, since the QML sets none and load() stretches just items
        // without a size. It must not change when the spinner takes the label's place.
        QCOMPARE(button->width(), 300.0);
        QCOMPARE(button->height(), 50.0);
        // The label (in capitals) gives way to the spinner while busy.
        bool labelShown = false;
        // A hidden text is still found by class, hence the visibility check. The text is compared
        // as it was given, "Confirm", not in capitals.
        for (QQuickItem *text : test::QmlHarness::itemsOfClass(button, "QQuickText"))
            labelShown = labelShown || (text->isVisible() && text->property("text").toString() == QStringLiteral("Confirm"));
        QCOMPARE(labelShown, !busy);
    }

    void hideDropShadowRemovesEveryShadow_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("shadows shown") << false;
        QTest::newRow("shadows hidden") << true;
    }
    void hideDropShadowRemovesEveryShadow()
    {
        QFETCH(bool, hide);

        test::QmlHarness harness;
        // The keys come before load(), so the components are created with the theme's switch
        // already set.
        harness.deliverKeys(hide);
        QQuickItem *root = harness.load(kShadowedComponents);
        QVERIFY(root);
        QVERIFY(harness.show());

        // kShadowedComponents gives at least 11: the icon, back and close buttons (3), option and
        // primary button (2), card and footer (2), one dot for each of two instructions (2) and
        // two tiles (2). The check is a lower bound, so a component may hold more than one.
        const QList<QQuickItem *> shadows = test::QmlHarness::itemsOfClass(root, "kinu::DropShadowBox");
        // Two buttons of three kinds, option button, primary button, card, footer, two timeline dots, two tiles.
        QVERIFY2(shadows.size() >= 11, qPrintable(QString::number(shadows.size())));
        for (QQuickItem *shadow : shadows) {
            QCOMPARE(shadow->property("casting").toBool(), !hide);
            // Without this flag the scene graph does not ask the item for a node, so a hidden
            // shadow costs no drawing, rather than being drawn transparent.
            QCOMPARE(shadow->flags().testFlag(QQuickItem::ItemHasContents), !hide);
        }

        // Just below the card's lower edge: shaded by the card shadow, or the plain white of the window.
        QQuickItem *card = test::QmlHarness::findByObjectName(root, QStringLiteral("card"));
        QVERIFY(card);
        // The card is 300 x 60, so this is its local point (150, 62). The column's spacing of 24
        // keeps the next component clear of it.
        const QPoint below = card->mapToScene(QPointF(card->width() / 2, card->height() + 2)).toPoint();
        const QImage frame = harness.window().grabWindow();
        // The frame is in device pixels while `below` is in window units: at a ratio of 2, (195,
        // 100) is read at (390, 200).
        const QColor pixel = frame.pixelColor(below * frame.devicePixelRatio());
        // Hidden has to be exactly white. Shown has to be under 250 of 255, so that a rounding
        // error near white does not pass for a shadow.
        if (hide)
            QCOMPARE(pixel, QColor(Qt::white));
        else
            QVERIFY2(pixel.lightness() < 250, qPrintable(pixel.name()));
    }

    // The shadow on screen, drawn in pieces from its corners, is the image the painter renders for the whole box.
    void dropShadowShowsTheShadowRenderedForTheWholeBox_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("elevation");
        QTest::newRow("long card: middle row and column stretched") << QSizeF(300, 160) << 20.0 << 6.0;
        QTest::newRow("wide bar: middle column stretched") << QSizeF(340, 30) << 0.0 << 4.0;
        QTest::newRow("round button: drawn whole") << QSizeF(40, 40) << 20.0 << 6.0;
    }
    void dropShadowShowsTheShadowRenderedForTheWholeBox()
    {
        QFETCH(QSizeF, box);
        QFETCH(qreal, radius);
        QFETCH(qreal, elevation);

        test::QmlHarness harness;
        // The item's size includes the shadow's margin on both sides, so 2 * extent is added to
        // leave the box itself at the size asked for. The outer Item fills the window, and the
        // shadow's image starts at (4, 4).
        QQuickItem *root = harness.load(QByteArray("Item { DropShadowBox { x: 4; y: 4; elevation: ") + QByteArray::number(elevation)
                                        + "; radius: " + QByteArray::number(radius) + "; width: " + QByteArray::number(box.width())
                                        + " + 2 * extent; height: " + QByteArray::number(box.height()) + " + 2 * extent } }");
        QVERIFY(root);
        QVERIFY(harness.show());
        const QList<QQuickItem *> shadows = test::QmlHarness::itemsOfClass(root, "kinu::DropShadowBox");
        QCOMPARE(shadows.size(), 1);

        const QImage expected = BoxShadowPainter::render(box, radius, ShadowSpec::forElevation(elevation));
        const QImage frame = harness.window().grabWindow();
        // The loop below pairs image pixel (x, y) with frame pixel (x + 4, y + 4), which holds
        // only at one device pixel per unit.
        QCOMPARE(frame.devicePixelRatio(), 1.0);
        int worst = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                // The shadow over the window's white.
                const QRgb s = expected.pixel(x, y);
                // Blends over white: the white that shows through is added to the channels as they
                // are, which takes them as already multiplied by alpha. A black pixel of alpha 41
                // gives 0 + 214 = 214 in each channel.
                const int white = 255 - qAlpha(s);
                const QColor want(qRed(s) + white, qGreen(s) + white, qBlue(s) + white);
                const QColor got = frame.pixelColor(x + 4, y + 4);
                // Keeps the largest difference of a single channel over the whole image, so a
                // failure reports how far off the worst pixel is.
                worst = std::max({worst, std::abs(got.red() - want.red()), std::abs(got.green() - want.green()), std::abs(got.blue() - want.blue())});
            }
        }
        // Two levels out of 255 are allowed for rounding in blending; a misplaced or badly
        // stretched piece would differ by more along its edges.
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    void rectableButtonShowsItsSelection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("not selected") << false;
    }
    void rectableButtonShowsItsSelection()
    {
        QFETCH(bool, selected);
        test::QmlHarness harness;
        QQuickItem *button = harness.load(QByteArray("CustomRectableButton { width: 150; height: 50; label: \"Dumbbells\"; selected: ")
                                          + (selected ? "true" : "false") + " }");
        QVERIFY(button);
        QVERIFY(harness.show());
        QSignalSpy tapped(button, SIGNAL(tapped()));
        // The click comes before the frame is grabbed, and the border is still expected to match
        // the value set in QML. A tap therefore just emits `tapped`; changing `selected` is left
        // to the owner.
        harness.click(button);
        QCOMPARE(tapped.count(), 1);

        const QImage frame = harness.window().grabWindow();
        // The border's colour half-way down the left edge: session-builder orange when selected, else white.
        const QColor border = frame.pixelColor(QPoint(0, 25) * frame.devicePixelRatio());
        QCOMPARE(border, selected ? QColor(0xF5, 0x8E, 0x65) : QColor(Qt::white));
    }
};

QTEST_MAIN(TestComponentLooks)
#include "tst_component_looks.moc"
