/*
 * Tests the expanding tiles at three levels: a controller alone, the record that limits how many
 * are open, and a full list tapped through a window. In the list a tap on a header changes the
 * tile's controller and is reported to the list state, which closes another tile if needed. The
 * tests therefore compare the state's open indexes, each controller and the tile's height, which
 * have to agree after a series of taps.
 */
#include "expanded_tile_controller.h"
#include "expanded_tile_list_state.h"
#include "open_tile_record.h"
#include "qml_harness.h"

#include <QtTest>

using namespace kinu;

namespace {

// Three tiles; the one at index 2 is not enabled.
const QByteArray kTileList =
    "Flickable {\n"
    "  contentHeight: list.height\n"
    "  ExpandedTileList {\n"
    "    id: list\n"
    "    objectName: \"list\"\n"
    "    width: 390\n"
    "    itemCount: 3\n"
    "    itemBuilder: Component {\n"
    "      ExpandedTile {\n"
    "        objectName: \"tile\" + index\n"
    "        enabled: index !== 2\n"
    "        title: Component { Text { text: \"Question\" } }\n"
    "        content: Component { Rectangle { height: 80; color: \"#EEEEEE\" } }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "}\n";

} // namespace

class TestExpandedTiles : public QObject {
    Q_OBJECT

private slots:
    void controllerNotifiesEveryChange()
    {
        ExpandedTileController controller;
        QSignalSpy notified(&controller, &ExpandedTileController::openChanged);
        QVERIFY(!controller.isOpen());
        controller.toggle();
        QVERIFY(controller.isOpen());
        controller.collapse();
        QVERIFY(!controller.isOpen());
        // Already closed, so the state stays the same, yet openChanged is expected again. The four
        // signals are toggle, collapse, this collapse and setOpen(true).
        controller.collapse();
        controller.setOpen(true);
        QVERIFY(controller.isOpen());
        QCOMPARE(notified.count(), 4);
    }

    // Taps on headers through the window; each tile's controller and the list's record follow the rules.
    void tapsKeepOneTileOpen_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<int>>("expectedOpen");
        QTest::newRow("opening a tile") << QList<int>{0} << QList<int>{0};
        QTest::newRow("opening tile 2 closes tile 1") << QList<int>{0, 1} << QList<int>{1};
        QTest::newRow("tapping the open tile closes it") << QList<int>{0, 0} << QList<int>{};
        QTest::newRow("reopening after closing") << QList<int>{1, 1, 0} << QList<int>{0};
        QTest::newRow("a disabled tile does not open") << QList<int>{2} << QList<int>{};
        QTest::newRow("a disabled tile leaves the open one alone") << QList<int>{0, 2} << QList<int>{0};
    }
    void tapsKeepOneTileOpen()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QList<int>, expectedOpen);

        test::QmlHarness harness;
        QQuickItem *root = harness.load(kTileList);
        QVERIFY(root);
        QVERIFY(harness.show());
        QQuickItem *list = test::QmlHarness::findByObjectName(root, QStringLiteral("list"));
        QVERIFY(list);
        // Null when the property holds another type, hence the check before use.
        auto *state = list->property("state").value<ExpandedTileListState *>();
        QVERIFY(state);
        QCOMPARE(state->tileCount(), 3);

        for (int index : taps) {
            QQuickItem *tile = test::QmlHarness::findByObjectName(root, QStringLiteral("tile%1").arg(index));
            QVERIFY(tile);
            // Made anew for each tap, so the count is 0 or 1 however many taps came before.
            QSignalSpy tapped(tile, SIGNAL(tapped()));
            // The header: the top of the card, 4 below the tile's edge.
            const QPoint header = tile->mapToScene(QPointF(tile->width() / 2, 4 + 20)).toPoint();
            // The point is 4 + 20 = 24 below the tile's top, worked out anew for each tap because
            // open bodies push later tiles down. harness.click() would not do: an open tile is
            // over 152 high, so its centre, at 76 or lower, is past the header of about 72.
            QTest::mouseClick(&harness.window(), Qt::LeftButton, Qt::NoModifier, header);
            QCOMPARE(tapped.count(), tile->isEnabled() ? 1 : 0);
        }

        QCOMPARE(state->openTiles(), expectedOpen);
        // The record and the controllers hold the open state separately, so both are checked for
        // each tile.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(state->controllerAt(i)->isOpen(), expectedOpen.contains(i));
        // The open tile's body unfolds; closed tiles show no body.
        for (int i = 0; i < 3; ++i) {
            QQuickItem *tile = test::QmlHarness::findByObjectName(root, QStringLiteral("tile%1").arg(i));
            // Comes to 72. An open tile has to pass 152, its body being 80 high, and a closed one
            // has to stay under 82. The checks are retried for a while, as the height may still be
            // changing after the tap.
            const qreal closedHeight = 4 + 24 + 16 + 24 + 4; // margins, header padding and the title's line (approx.)
            if (expectedOpen.contains(i))
                QTRY_VERIFY(tile->height() > closedHeight + 80);
            else
                QTRY_VERIFY(tile->height() < closedHeight + 10);
        }
    }

    void recordKeepsAtMostMaxOpen()
    {
        ExpandedTileController a, b, c;
        OpenTileRecord record(2);
        for (ExpandedTileController *tile : {&a, &b, &c}) {
            // The controller changes first and the record is told afterwards, the order
            // tileTapped() is used in here. With a limit of 2 the record goes from [a] to [a, b],
            // then c pushes out b and leaves [a, c].
            tile->toggle();
            record.tileTapped(*tile, true);
        }
        // Opening the third collapses the one recorded last (b), not the oldest.
        QCOMPARE(record.openTiles(), (QList<ExpandedTileController *>{&a, &c}));
        QVERIFY(a.isOpen());
        QVERIFY(!b.isOpen());
        QVERIFY(c.isOpen());

        // A tap reported for a disabled tile changes nothing, whatever its controller says.
        b.setOpen(true);
        record.tileTapped(b, false);
        QCOMPARE(record.openTiles(), (QList<ExpandedTileController *>{&a, &c}));
    }

    void controllersAreMadeOnceForTheFirstCount()
    {
        ExpandedTileListState state;
        // The count has to be set before makeControllers(), which fixes the number of tiles. A
        // later change just logs a warning and keeps the four controllers, so pointers to them
        // stay good.
        state.setItemCount(4);
        state.makeControllers();
        QCOMPARE(state.tileCount(), 4);
        ExpandedTileController *first = state.controllerAt(0);
        // Has to be set up before the call that logs. It also makes the test fail if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("item count changed from 4 to 6"));
        state.setItemCount(6);
        QCOMPARE(state.tileCount(), 4);
        QCOMPARE(state.controllerAt(0), first);
        // Index 5 would fit the new count of 6 but not the four controllers, so this shows which
        // of the two is the limit. Each ignoreMessage() covers one message, hence the second one
        // for tileTapped().
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tile 5 among 4"));
        QCOMPARE(state.controllerAt(5), nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tile 5 among 4"));
        state.tileTapped(5, true);
        QVERIFY(state.openTiles().isEmpty());
    }
};

QTEST_MAIN(TestExpandedTiles)
#include "tst_expanded_tiles.moc"
