// The layout check, tried on small scenes with known faults in a 200 x 100 window: texts that do not fit their
// box, texts and controls outside the window, overlapping controls.

#include "layout_faults.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu::testing;

// Each data row gives a piece of QML and the number of faults layoutFaults() should find in it.
// The test wraps the piece in a 200 x 100 item, puts that into a window of the same size and
// compares the count, while a last test checks the wording of one fault. Rows mostly come in pairs
// or small groups that differ in one property, so that a wrong count points at the rule that
// broke.
class TestLayoutFaults : public QObject {
    Q_OBJECT

private slots:
    void findsLayoutFaults_data()
    {
        QTest::addColumn<QByteArray>("scene");
        // Only the number of faults is compared, so a row also passes when the right number is
        // reported for another reason; keep each scene down to one possible fault.
        QTest::addColumn<int>("faults");

        // Texts
        QTest::newRow("a short text in its box") << QByteArray("Text { width: 150; text: 'Go' }") << 0;
        // The text neither wraps nor elides, so its content width is held against the box: more
        // than 40.5, half a pixel being allowed, is a fault. An overflowing text is not checked
        // for being cut off as well, so it counts once.
        QTest::newRow("a long text in a narrow box") << QByteArray("Text { width: 40; text: 'a long line of words' }") << 1;
        // With any elide mode set, neither the width nor the height is held against the box.
        QTest::newRow("the same, elided") << QByteArray("Text { width: 40; elide: Text.ElideRight; text: 'a long line of words' }") << 0;
        QTest::newRow("the same, wrapped") << QByteArray("Text { width: 60; wrapMode: Text.WordWrap; text: 'a long line of words' }") << 0;
        // Wrapping at words cannot break a single word, so the content stays wider than 20 and the
        // width rule applies despite the wrapping.
        QTest::newRow("a wrapped word longer than the line")
            << QByteArray("Text { width: 20; wrapMode: Text.WordWrap; text: 'Supercalifragilistic' }") << 1;
        // Here the lines fit across but need more than the 10 pixels of height, which reaches the
        // height rule instead of the width rule.
        QTest::newRow("a wrapped text in a box too low")
            << QByteArray("Text { width: 60; height: 10; wrapMode: Text.WordWrap; text: 'many words in a narrow box here' }") << 1;
        QTest::newRow("the same, cut to its lines and elided")
            << QByteArray("Text { width: 60; height: 10; wrapMode: Text.WordWrap; elide: Text.ElideRight; text: 'many words in a narrow box here' }") << 0;
        QTest::newRow("an empty text in no box") << QByteArray("Text { width: 0; text: '' }") << 0;
        // Without a width the box grows with its text, so nothing overflows; the fault is that the
        // box starts at 180 and runs past 200.
        QTest::newRow("a text past the window's right edge") << QByteArray("Text { x: 180; text: 'outside' }") << 1;
        // The box starts at 120, wholly below the window's 100, so this takes the branch for items
        // that do not meet the window at all.
        QTest::newRow("a text below the window") << QByteArray("Text { y: 120; text: 'below' }") << 1;
        // The content height of 300 exceeds the view's 100, so the view counts as scrolling up and
        // down and the text can be brought in.
        QTest::newRow("a text below the window in a view that scrolls")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; Text { y: 250; text: 'far down' } }") << 0;
        // A Flickable that is not interactive does not count as scrolling.
        QTest::newRow("a text below the window in a view that does not scroll")
            << QByteArray("Flickable { width: 200; height: 100; interactive: false; Text { y: 250; text: 'far down' } }") << 1;
        QTest::newRow("a hidden text past the edge") << QByteArray("Text { x: 180; visible: false; text: 'outside' }") << 0;
        QTest::newRow("a transparent text past the edge") << QByteArray("Text { x: 180; opacity: 0; text: 'outside' }") << 0;
        // The clipping box ends at 100, which leaves the text 40 pixels from x 60, though the
        // window has room for more.
        QTest::newRow("a text cut off by a box that clips")
            << QByteArray("Item { width: 100; height: 20; clip: true; Text { x: 60; text: 'clipped words' } }") << 1;
        // A clipping ancestor with no width or no height counts as folded on purpose, so the text
        // hidden in it is no fault.
        QTest::newRow("a text in a box folded away") << QByteArray("Item { width: 100; height: 0; clip: true; Text { text: 'folded' } }") << 0;
        // The box has a size, so it is not folded, and nothing scrolls: the text at 120 can never
        // appear in a box that ends at 100.
        QTest::newRow("a text wholly outside the box that clips it")
            << QByteArray("Item { width: 100; height: 20; clip: true; Text { x: 120; text: 'lost' } }") << 1;
        QTest::newRow("a text inside a box that clips")
            << QByteArray("Item { width: 100; height: 20; clip: true; Text { x: 10; text: 'words' } }") << 0;

        // Controls outside the window
        QTest::newRow("a button inside the window")
            << QByteArray("Item { x: 10; y: 10; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' }") << 0;
        QTest::newRow("a button past the window's edge")
            << QByteArray("Item { x: 190; y: 10; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' }") << 1;
        QTest::newRow("a button below the window, in a view that scrolls")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; Item { y: 250; width: 40; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 0;
        // The button spans 170 to 210 and loses 10 pixels. Scrolling up and down does not excuse
        // that, as each axis is judged by itself and no content width is set here.
        QTest::newRow("a button cut off at the side of a view that scrolls only up and down")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; clip: true; Item { x: 170; width: 40; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 1;
        // The same button as above, but a content width of 400 in a view 200 wide lets it be
        // scrolled in.
        QTest::newRow("a button at the end of a row that scrolls sideways")
            << QByteArray("Flickable { width: 200; height: 100; contentWidth: 400; clip: true; Item { x: 170; width: 40; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 0;
        // Scrolled by 150, the button lies at -140 to -120, above the window, and scrolling back
        // shows it again.
        QTest::newRow("a button scrolled out of sight above")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; contentY: 150; clip: true; Item { y: 10; width: 40; "
                          "height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 0;
        QTest::newRow("a disabled button past the edge")
            << QByteArray("Item { x: 190; enabled: false; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' }") << 0;

        // Overlapping controls
        QTest::newRow("two buttons overlapping")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { x: 40; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' }") << 1;
        // The first ends at 50 where the second begins; a shared edge has no width and is no
        // overlap.
        QTest::newRow("two buttons side by side")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { x: 50; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' }") << 0;
        // Pairs in which one control is an ancestor of the other are skipped.
        QTest::newRow("a button inside a card that is a button")
            << QByteArray("Item { width: 100; height: 50; Accessible.role: Accessible.Button; Accessible.name: 'Card'; "
                          "Item { x: 70; width: 20; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Close' } }") << 0;
        // A control whose shown area covers the whole window is left out of the overlap check.
        QTest::newRow("a backdrop filling the window behind a button")
            << QByteArray("Item { width: 200; height: 100; Accessible.role: Accessible.Button; Accessible.name: 'Outside' } "
                          "Item { x: 50; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'OK' }") << 0;
        // Scrolling by 20 brings the row from y 20 to 0, exactly under the other button. The pair
        // is skipped because one has the Flickable as its nearest scrolling view and the other has
        // none.
        QTest::newRow("a button scrolled under a button that stays put")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; contentY: 20; Item { y: 20; width: 50; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Row' } } "
                          "Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Back' }") << 0;
        // Both have the same scrolling view, so they move together and no scrolling would part
        // them.
        QTest::newRow("two buttons overlapping in one scrolling view")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; "
                          "Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { x: 40; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' } }") << 1;
        QTest::newRow("a hidden button over another")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { visible: false; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' }") << 0;
        // Overlap is not limited to the button role: these two share y 10 to 20.
        QTest::newRow("a radio button over a slider")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.RadioButton; Accessible.name: 'A' } "
                          "Item { y: 10; width: 50; height: 20; Accessible.role: Accessible.Slider; Accessible.name: 'B' }") << 1;
    }
    void findsLayoutFaults()
    {
        QFETCH(QByteArray, scene);
        QFETCH(int, faults);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The wrapping item lets a scene hold several items side by side, as the overlap rows
        // need.
        component.setData("import QtQuick\nItem { width: 200; height: 100; " + scene + " }", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(200, 100);
        auto *item = qobject_cast<QQuickItem *>(root.get());
        // Parenting puts the scene in the window, whose size layoutFaults() takes as the visible
        // area; the window need not be shown. This is only the visual parent: the unique_ptr still
        // owns the item.
        item->setParentItem(window.contentItem());

        const QStringList found = layoutFaults(window.contentItem());
        QVERIFY2(found.size() == faults, qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A fault names the item, its words and its place.
    void aFaultNamesTheItem()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { objectName: 'card'; Text { objectName: 'title'; x: 3; y: 4; width: 20; text: 'Too long a title' } }", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(200, 100);
        qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());

        const QStringList found = layoutFaults(window.contentItem());
        QCOMPARE(found.size(), 1);
        // The place is in scene coordinates, and "card" is the nearest named ancestor. The
        // expected text stops before the height, which depends on the font.
        QVERIFY2(found.first().startsWith(QStringLiteral("QQuickText \"title\" 'Too long a title' inside \"card\" at (3, 4) 20 x ")),
                 qPrintable(found.first()));
        QVERIFY2(found.first().contains(QStringLiteral("overflows its box")), qPrintable(found.first()));
    }
};

// Windows and text need a GUI application object, so the guiless main would not do here.
QTEST_MAIN(TestLayoutFaults)
#include "tst_layout_faults.moc"
