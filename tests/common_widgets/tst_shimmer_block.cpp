#include "shimmer_area.h"
#include "shimmer_block.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kinu;

// A block shimmers while some item above it is a ShimmerArea, and forgets an area that goes away while the block
// stays (a placeholder page torn down from the top while its blocks are still held elsewhere).
class TestShimmerBlock : public QObject {
    Q_OBJECT
private slots:
    void followsTheAreaAboveIt()
    {
        ShimmerArea area;
        QQuickItem row(&area);
        ShimmerBlock block;
        QVERIFY(!block.shimmering());
        QSignalSpy changed(&block, &ShimmerBlock::shimmeringChanged);
        block.setParentItem(&row);
        QVERIFY(block.shimmering());
        block.setParentItem(nullptr);
        QVERIFY(!block.shimmering());
        QCOMPARE(changed.count(), 2);
    }

    void forgetsAnAreaBeingDestroyed_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("directly inside") << false;
        QTest::newRow("inside an item inside") << true;
    }

    void forgetsAnAreaBeingDestroyed()
    {
        QFETCH(bool, nested);
        auto area = std::make_unique<ShimmerArea>();
        QQuickItem row; // owned here, so it outlives the area like the block does
        row.setParentItem(area.get());
        ShimmerBlock block;
        block.setParentItem(nested ? &row : area.get());
        QVERIFY(block.shimmering());
        QSignalSpy changed(&block, &ShimmerBlock::shimmeringChanged);
        area.reset();
        QVERIFY(!block.shimmering());
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(TestShimmerBlock)
#include "tst_shimmer_block.moc"
