// The layout check, tried on small scenes with known faults in a 200 x 100 window: texts that do not fit their
// box, texts and controls outside the window, overlapping controls, texts over the texts of another layer, broken
// words, informative texts cut short, small videos; in a tablet's window, content wider than the column; and the
// contrast of texts against the pixels drawn under them.

#include "layout_faults.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu::testing;

namespace {

// A scene of QML items in a window of its own. Its types are Qt Quick's, with stand-ins named as the module's
// components the check recognises by name.
struct Scene {
    // The items are built before the window takes them in, and a scene that fails to compile
    // leaves root null with the reason in error. Callers have to test root first.
    Scene(const QByteArray &scene, QSize size)
    {
        // The scene's text is pasted in as the children of one root item, so parent in a row means
        // an item of exactly the window's size: for 200 x 100, anchors.fill: parent covers 200 x
        // 100 without the window ever being shown. The two inline components are declared ahead of
        // it so that a row can use them like any other type.
        component.setData("import QtQuick\nItem { width: " + QByteArray::number(size.width()) + "; height: "
                              + QByteArray::number(size.height())
                              + "\ncomponent TileName: Text {}\ncomponent CachedVideoPlayerWidget: Rectangle { color: 'black' }\n"
                              + scene + " }",
                          QUrl());
        // The cast passes a null from create() on as null. The created object has no QObject
        // parent, so root owns it; setting the parent item below only places it in the window and
        // hands over no ownership.
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        // Read after create(), so that it holds errors from creating the objects as well as from
        // compiling them.
        error = component.errorString();
        window.resize(size);
        // White is the ground of every text with no item behind it, which the contrast rows count
        // on when they say "on white".
        window.setColor(Qt::white);
        if (root)
            root->setParentItem(window.contentItem());
    }
    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the items it shows, and the items go before the component and the engine
    // they were created with.
    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QQuickItem> root;
    QString error;
    QQuickWindow window;
};

} // namespace

// Qt Test runs each private slot as a test and fills its rows from the slot of the same name
// ending in _data. A new scene is therefore one more row with its expected count. checkScene
// stands outside the slots, so it is not run as a test by itself.
class TestLayoutFaults : public QObject {
    Q_OBJECT

    // The row's scene in a window of this size has as many layout faults as the row says.
    static void checkScene(QSize size)
    {
        // The names fetched here must match the columns added in the _data slots, type included.
        // The fetch reads the current row, so it works in a helper as it does in the slot itself.
        QFETCH(QByteArray, scene);
        QFETCH(int, faults);

        // The window is not shown: these checks are given the tree of items and no grabbed
        // picture, unlike the contrast test below.
        Scene shown(scene, size);
        // A failed check returns from this helper only, not from the slot that called it. That is
        // enough as long as the call is the last thing the slot does.
        QVERIFY2(shown.root, qPrintable(shown.error));
        const QStringList found = layoutFaults(shown.window.contentItem());
        // Only the number of faults is compared, so a scene should hold a single problem; a second
        // fault of another kind would change the count. The faults found are printed when the
        // count differs.
        QVERIFY2(found.size() == faults, qPrintable(found.join(QLatin1Char('\n'))));
    }

private slots:
    void findsLayoutFaults_data()
    {
        // The scene is a QByteArray because the component takes its source as bytes; a bare string
        // literal in a row would not have the column's type.
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<int>("faults");

        // Texts
        QTest::newRow("a short text in its box") << QByteArray("Text { width: 150; text: 'Go' }") << 0;
        // This text and its box come back in the next rows with one property changed, so that a
        // differing count can be put down to that property.
        QTest::newRow("a long text in a narrow box") << QByteArray("Text { width: 40; text: 'a long line of words' }") << 1;
        QTest::newRow("the same, elided") << QByteArray("Text { width: 40; elide: Text.ElideRight; text: 'a long line of words' }") << 0;
        QTest::newRow("the same, wrapped") << QByteArray("Text { width: 60; wrapMode: Text.WordWrap; text: 'a long line of words' }") << 0;
        // WordWrap breaks only between words, so a single long word stays whole and sticks out of
        // its 20 pixels although wrapping is on.
        QTest::newRow("a wrapped word longer than the line")
            << QByteArray("Text { width: 20; wrapMode: Text.WordWrap; text: 'Supercalifragilistic' }") << 1;
        // Wrapping settles the width but not the height: the lines need more than the 10 pixels
        // given and run out at the bottom.
        QTest::newRow("a wrapped text in a box too low")
            << QByteArray("Text { width: 60; height: 10; wrapMode: Text.WordWrap; text: 'many words in a narrow box here' }") << 1;
        QTest::newRow("the same, cut to its lines and elided")
            << QByteArray("Text { width: 60; height: 10; wrapMode: Text.WordWrap; elide: Text.ElideRight; text: 'many words in a narrow box here' }") << 0;
        // With no words there is nothing to overflow, even in a box of width 0.
        QTest::newRow("an empty text in no box") << QByteArray("Text { width: 0; text: '' }") << 0;
        // No width is set, so the box is as wide as the words and they cannot overflow it. The one
        // fault comes from the window: only 20 of its 200 pixels are left right of x = 180.
        QTest::newRow("a text past the window's right edge") << QByteArray("Text { x: 180; text: 'outside' }") << 1;
        QTest::newRow("a text below the window") << QByteArray("Text { y: 120; text: 'below' }") << 1;
        // The text lies at 250, below the window's 100, but within the content's 300, so scrolling
        // can bring it in.
        QTest::newRow("a text below the window in a view that scrolls")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; Text { y: 250; text: 'far down' } }") << 0;
        // The same geometry with interactive off: the user cannot scroll, so the text counts as
        // out of reach.
        QTest::newRow("a text below the window in a view that does not scroll")
            << QByteArray("Flickable { width: 200; height: 100; interactive: false; Text { y: 250; text: 'far down' } }") << 1;
        QTest::newRow("a hidden text past the edge") << QByteArray("Text { x: 180; visible: false; text: 'outside' }") << 0;
        QTest::newRow("a transparent text past the edge") << QByteArray("Text { x: 180; opacity: 0; text: 'outside' }") << 0;
        // The text is inside the window but starts at 60 in a box that clips at 100, so only 40
        // pixels of it show.
        QTest::newRow("a text cut off by a box that clips")
            << QByteArray("Item { width: 100; height: 20; clip: true; Text { x: 60; text: 'clipped words' } }") << 1;
        // A clipping box of height 0 is content folded away on purpose, so the text it hides is no
        // fault. In the next row the box is open and the text still falls outside it, which is
        // one.
        QTest::newRow("a text in a box folded away") << QByteArray("Item { width: 100; height: 0; clip: true; Text { text: 'folded' } }") << 0;
        QTest::newRow("a text wholly outside the box that clips it")
            << QByteArray("Item { width: 100; height: 20; clip: true; Text { x: 120; text: 'lost' } }") << 1;
        QTest::newRow("a text inside a box that clips")
            << QByteArray("Item { width: 100; height: 20; clip: true; Text { x: 10; text: 'words' } }") << 0;

        // Controls outside the window
        QTest::newRow("a button inside the window")
            << QByteArray("Item { x: 10; y: 10; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' }") << 0;
        // The button runs from 190 to 230 in a window 200 wide.
        QTest::newRow("a button past the window's edge")
            << QByteArray("Item { x: 190; y: 10; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' }") << 1;
        QTest::newRow("a button below the window, in a view that scrolls")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; Item { y: 250; width: 40; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 0;
        // contentWidth is not set, so the view scrolls up and down only. The button ends at 170 +
        // 40 = 210, and no scrolling brings in the last 10 pixels. The next row differs in its
        // contentWidth of 400, which makes the same place reachable.
        QTest::newRow("a button cut off at the side of a view that scrolls only up and down")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; clip: true; Item { x: 170; width: 40; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 1;
        QTest::newRow("a button at the end of a row that scrolls sideways")
            << QByteArray("Flickable { width: 200; height: 100; contentWidth: 400; clip: true; Item { x: 170; width: 40; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 0;
        // Scrolled by 150, a button at 10 stands at -140 in the window; scrolling back brings it
        // in, so content above the view counts as reachable too.
        QTest::newRow("a button scrolled out of sight above")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; contentY: 150; clip: true; Item { y: 10; width: 40; "
                          "height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' } }") << 0;
        QTest::newRow("a disabled button past the edge")
            << QByteArray("Item { x: 190; enabled: false; width: 40; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Go' }") << 0;

        // Overlapping controls
        QTest::newRow("two buttons overlapping")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { x: 40; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' }") << 1;
        // A runs from 0 to 50 and B starts at 50: a shared edge is no overlap. In the row above B
        // starts at 40, and 10 pixels belong to both.
        QTest::newRow("two buttons side by side")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { x: 50; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' }") << 0;
        QTest::newRow("a button inside a card that is a button")
            << QByteArray("Item { width: 100; height: 50; Accessible.role: Accessible.Button; Accessible.name: 'Card'; "
                          "Item { x: 70; width: 20; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Close' } }") << 0;
        QTest::newRow("a backdrop filling the window behind a button")
            << QByteArray("Item { width: 200; height: 100; Accessible.role: Accessible.Button; Accessible.name: 'Outside' } "
                          "Item { x: 50; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'OK' }") << 0;
        // The row stands at 20 in content scrolled by 20, so it lands at 0, right under the Back
        // button, which is outside the view. The user can scroll it clear.
        QTest::newRow("a button scrolled under a button that stays put")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; contentY: 20; Item { y: 20; width: 50; height: 20; "
                          "Accessible.role: Accessible.Button; Accessible.name: 'Row' } } "
                          "Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'Back' }") << 0;
        // Both buttons move with the same content, so scrolling never parts them and the overlap
        // counts.
        QTest::newRow("two buttons overlapping in one scrolling view")
            << QByteArray("Flickable { width: 200; height: 100; contentHeight: 300; "
                          "Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { x: 40; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' } }") << 1;
        QTest::newRow("a hidden button over another")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'A' } "
                          "Item { visible: false; width: 50; height: 20; Accessible.role: Accessible.Button; Accessible.name: 'B' }") << 0;
        // Covers other roles than Button: the radio button spans 0 to 20 and the slider 10 to 30,
        // so they share 10 pixels of height.
        QTest::newRow("a radio button over a slider")
            << QByteArray("Item { width: 50; height: 20; Accessible.role: Accessible.RadioButton; Accessible.name: 'A' } "
                          "Item { y: 10; width: 50; height: 20; Accessible.role: Accessible.Slider; Accessible.name: 'B' }") << 1;

        // Texts of two layers: a dialog over the page it shuts off
        const QByteArray page("Item { anchors.fill: parent; enabled: false; Text { x: 10; y: 70; text: 'CONFIRM' } } ");
        // The backdrop's alpha is 8A, 138 of 255, so about 46 % of the page still shows through
        // and its label is seen behind the dialog's, which is only 4 pixels further right and 2
        // lower. In these rows page + "..." is joined before << takes it, since + binds tighter.
        QTest::newRow("a dialog's text button over the page's button label")
            << page + "Item { anchors.fill: parent; Accessible.role: Accessible.Dialog; Accessible.name: 'Done'; "
                      "Rectangle { anchors.fill: parent; color: '#8A000000' } Text { x: 14; y: 72; text: 'SEE ALL' } }" << 1;
        // The white card covers 60 to 100 and is drawn after the page and before the dialog's
        // text, so the label at 70 is hidden.
        QTest::newRow("the same on the dialog's opaque card")
            << page + "Item { anchors.fill: parent; Accessible.role: Accessible.Dialog; Accessible.name: 'Done'; "
                      "Rectangle { anchors.fill: parent; color: '#8A000000' } Rectangle { y: 60; width: 200; height: 40; color: 'white' } "
                      "Text { x: 14; y: 72; text: 'SEE ALL' } }" << 0;
        // There is nothing opaque here either; the texts are kept apart by place alone, one at 20
        // and the other at 70.
        QTest::newRow("a dialog's text beside the page's")
            << page + "Item { anchors.fill: parent; Accessible.role: Accessible.Dialog; Accessible.name: 'Done'; "
                      "Text { x: 14; y: 20; text: 'SEE ALL' } }" << 0;
        // This layer has no dialog role: its isDialogLayer property alone has to mark it as a
        // layer of its own.
        QTest::newRow("a dialog layer's text over the page's")
            << page + "Item { anchors.fill: parent; property bool isDialogLayer: true; Text { x: 14; y: 72; text: 'SEE ALL' } }" << 1;

        // Words broken across lines
        QTest::newRow("a word broken to fit its line")
            << QByteArray("Text { width: 50; wrapMode: Text.WrapAtWordBoundaryOrAnywhere; text: 'Dumbbells' }") << 1;
        QTest::newRow("the same text where the word fits")
            << QByteArray("Text { width: 150; wrapMode: Text.WrapAtWordBoundaryOrAnywhere; text: 'Dumbbells' }") << 0;
        // Each word fits into 60 pixels, so the same mode breaks between words only. The mode by
        // itself is no fault, just the break it makes.
        QTest::newRow("words wrapped between them, anywhere allowed")
            << QByteArray("Text { width: 60; wrapMode: Text.WrapAtWordBoundaryOrAnywhere; text: 'a few short words' }") << 0;
        // WrapAnywhere fills each line to its end without regard to words, so even short words get
        // split.
        QTest::newRow("a line filled to its end, wrapping anywhere")
            << QByteArray("Text { width: 60; wrapMode: Text.WrapAnywhere; text: 'a few short words' }") << 1;

        // Informative texts cut short
        QTest::newRow("an informative text elided")
            << QByteArray("Text { width: 60; elide: Text.ElideRight; Accessible.role: Accessible.StaticText; Accessible.name: text; "
                          "text: 'a long line of words' }") << 1;
        QTest::newRow("an informative text cut after two lines")
            << QByteArray("Text { width: 60; wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight; "
                          "Accessible.role: Accessible.StaticText; Accessible.name: text; text: 'many words in a narrow box here' }") << 1;
        QTest::newRow("an informative text wrapped to its lines")
            << QByteArray("Text { width: 60; wrapMode: Text.WordWrap; Accessible.role: Accessible.StaticText; Accessible.name: text; "
                          "text: 'a long line of words' }") << 0;
        // The role sits on the outer item and the elided Text inside has none, so the check has to
        // connect the two to find this fault.
        QTest::newRow("the face of a shadowed text, elided")
            << QByteArray("Item { width: 60; height: 20; Accessible.role: Accessible.StaticText; Accessible.name: 'heading'; "
                          "Text { width: 60; elide: Text.ElideRight; text: 'a long line of words' } }") << 1;
        // The role and the eliding are those of the first row of this group; only the type
        // differs, and the exception hangs on it.
        QTest::newRow("a name in a fixed tile, elided")
            << QByteArray("TileName { width: 60; elide: Text.ElideRight; Accessible.role: Accessible.StaticText; "
                          "Accessible.name: text; text: 'a long line of words' }") << 0;

        // Videos
        QTest::newRow("a video a fifth of the window high")
            << QByteArray("CachedVideoPlayerWidget { width: 200; height: 20 }") << 1;
        QTest::newRow("a video two fifths of the window high")
            << QByteArray("CachedVideoPlayerWidget { width: 200; height: 40 }") << 0;
        // The share is again 0.20, but the rule is for videos on a page, so one inside a dialog is
        // left alone.
        QTest::newRow("a small video in a dialog")
            << QByteArray("Item { anchors.fill: parent; Accessible.role: Accessible.Dialog; Accessible.name: 'Done'; "
                          "CachedVideoPlayerWidget { width: 100; height: 20 } }") << 0;
        // The video is 40 high, which would pass, but it starts at 85 and only 15 pixels show in
        // the window: the visible share of 0.15 is what counts.
        QTest::newRow("a video cut to a stamp by the window's edge")
            << QByteArray("CachedVideoPlayerWidget { y: 85; width: 200; height: 40 }") << 1;
    }
    void findsLayoutFaults() { checkScene(QSize(200, 100)); }

    // A tablet's window (expanded): the content stands in a column, never across the whole width.
    void findsContentWiderThanTheColumn_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<int>("faults");

        QTest::newRow("a text in the column") << QByteArray("Text { x: 90; width: 640; wrapMode: Text.WordWrap; text: 'words' }") << 0;
        // The 70 letters become 70 words, 350 characters, enough to wrap and fill lines of 772
        // pixels. A short text in so wide a box would not draw across the window.
        QTest::newRow("a line of text across the window")
            << QByteArray("Text { x: 24; width: 772; wrapMode: Text.WordWrap; text: '" + QByteArray(70, 'w').replace("w", "word ") + "' }") << 1;
        QTest::newRow("a row across the window")
            << QByteArray("Item { x: 16; width: 788; height: 96; Accessible.role: Accessible.Button; Accessible.name: 'Row' }") << 1;
        QTest::newRow("a row in the column")
            << QByteArray("Item { x: 90; width: 640; height: 96; Accessible.role: Accessible.Button; Accessible.name: 'Row' }") << 0;
        // It is as wide as the window and so wider than the column, but it covers the whole
        // window, which marks it as a backdrop and not as a row of content.
        QTest::newRow("a backdrop behind a dialog")
            << QByteArray("Item { anchors.fill: parent; Accessible.role: Accessible.Button; Accessible.name: 'Outside' }") << 0;
    }
    // A window of 820 x 1180 brings in the rule for expanded windows, which the scenes of 200 x
    // 100 above do not reach.
    void findsContentWiderThanTheColumn() { checkScene(QSize(820, 1180)); }

    // Contrast against what is drawn under each text, from the pixels (a text's own colour says nothing of what
    // lies under it).
    void findsTextsWithLowContrast_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<int>("faults");

        QTest::newRow("navy on white") << QByteArray("Text { text: 'Words'; color: '#172957' }") << 0;
        QTest::newRow("teal on white") << QByteArray("Text { text: 'Words'; color: '#38BFA7' }") << 1;
        // The colour is mixed with its ground before it is measured: navy (23, 41, 87) at 0.3 over
        // white gives about (185, 191, 205), and that pale grey is what must stand out from white.
        QTest::newRow("navy at a third of its opacity") << QByteArray("Text { text: 'Words'; color: '#172957'; opacity: 0.3 }") << 1;
        QTest::newRow("white on navy")
            << QByteArray("Rectangle { width: 100; height: 40; color: '#172957'; Text { text: 'Words'; color: 'white' } }") << 0;
        QTest::newRow("white on orange")
            << QByteArray("Rectangle { width: 100; height: 40; color: '#F58E65'; Text { text: 'Words'; color: 'white' } }") << 1;
        // The backdrop leaves about 46 % of the blue button, (62, 102, 185), which makes a ground
        // of about (28, 47, 85) under a text in that same blue. CONFIRM is disabled and not
        // judged, so the one fault is SEE ALL's.
        QTest::newRow("a dialog's text button over the page's dimmed button")
            << QByteArray("Item { anchors.fill: parent; enabled: false; Rectangle { y: 60; width: 200; height: 40; color: '#3E66B9'; "
                          "Text { anchors.centerIn: parent; text: 'CONFIRM'; color: 'white' } } } "
                          "Rectangle { anchors.fill: parent; color: '#8A000000' } "
                          "Text { x: 70; y: 72; text: 'SEE ALL'; color: '#3E66B9' }") << 1;
        QTest::newRow("the same on a white card")
            << QByteArray("Item { anchors.fill: parent; enabled: false; Rectangle { y: 60; width: 200; height: 40; color: '#3E66B9'; "
                          "Text { anchors.centerIn: parent; text: 'CONFIRM'; color: 'white' } } } "
                          "Rectangle { anchors.fill: parent; color: '#8A000000' } Rectangle { y: 60; width: 200; height: 40 } "
                          "Text { x: 70; y: 72; text: 'SEE ALL'; color: '#3E66B9' }") << 0;
        // The white hole is 50 across and the bold digits are wider than that, so the outer ones
        // run onto a ring of their own navy, where nothing sets them off. This is more than the 5
        // % of glyph pixels that kContrastShortfall forgives. In the next row the number is half
        // the size and the hole 80 across.
        QTest::newRow("a number running into its ring")
            << QByteArray("Rectangle { x: 50; width: 100; height: 100; radius: 50; color: '#172957'; "
                          "Rectangle { anchors.centerIn: parent; width: 50; height: 50; radius: 25 } } "
                          "Text { anchors.centerIn: parent; font.pixelSize: 40; font.bold: true; text: '100'; color: '#172957' }") << 1;
        QTest::newRow("the same number inside its ring")
            << QByteArray("Rectangle { x: 50; width: 100; height: 100; radius: 50; color: '#172957'; "
                          "Rectangle { anchors.centerIn: parent; width: 80; height: 80; radius: 40 } } "
                          "Text { anchors.centerIn: parent; font.pixelSize: 20; font.bold: true; text: '100'; color: '#172957' }") << 0;
        QTest::newRow("a disabled label, faded")
            << QByteArray("Text { enabled: false; text: 'Words'; color: '#BBBBBB' }") << 0;
        // The item is still enabled, so only its available property, found by walking up from the
        // text through its parents, leaves the text out. The next row sets it to true and the same
        // grey is measured.
        QTest::newRow("a control that is there but not now, faded")
            << QByteArray("Item { property bool available: false; width: 100; height: 40; "
                          "Text { text: 'Words'; color: '#BBBBBB' } }") << 0;
        QTest::newRow("the same control, available")
            << QByteArray("Item { property bool available: true; width: 100; height: 40; "
                          "Text { text: 'Words'; color: '#BBBBBB' } }") << 1;
        // The span's colour is read from the markup, which is done for any textFormat but
        // PlainText. Both colours are measured over all the glyphs of the line and only the worst
        // is reported, so one text gives one fault at most.
        QTest::newRow("a pale span in a navy line")
            << QByteArray("Text { textFormat: Text.StyledText; text: 'Reach <font color=\"#F1E643\">Left</font>'; color: '#172957' }") << 1;
    }
    void findsTextsWithLowContrast()
    {
        QFETCH(QByteArray, scene);
        QFETCH(int, faults);

        // The size is the one the scenes are laid out for: at a backdrop or a centred text, parent
        // stands for these 200 x 100 pixels.
        Scene shown(scene, QSize(200, 100));
        QVERIFY2(shown.root, qPrintable(shown.error));
        shown.window.show();
        // The check reads pixels from grabbed frames, so the window has to be on screen before it
        // starts.
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        const QStringList found = textContrastFaults(shown.window);
        QVERIFY2(found.size() == faults, qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A fault names the item, its words and its place.
    void aFaultNamesTheItem()
    {
        // The same order as in Scene: the engine is declared first and the window last, so that
        // the window is destroyed first and the engine last.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { objectName: 'card'; Text { objectName: 'title'; x: 3; y: 4; width: 20; text: 'Too long a title' } }", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(200, 100);
        // The check starts at the content item, so the scene has to hang below it to be found. The
        // root stays at the origin, which makes the text's own (3, 4) its place in the window too.
        qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());

        const QStringList found = layoutFaults(window.contentItem());
        // This comes before first() is used, which must not be called on an empty list.
        QCOMPARE(found.size(), 1);
        // The match stops after "20 x " because the height depends on the font of the machine. The
        // name after "inside" is that of the parent item, here the root.
        QVERIFY2(found.first().startsWith(QStringLiteral("QQuickText \"title\" 'Too long a title' inside \"card\" at (3, 4) 20 x ")),
                 qPrintable(found.first()));
        QVERIFY2(found.first().contains(QStringLiteral("overflows its box")), qPrintable(found.first()));
    }
};

// Creates the application object that windows and fonts need, then runs the slots. The moc file
// has to be included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestLayoutFaults)
#include "tst_layout_faults.moc"
