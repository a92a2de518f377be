// The workout feature's small components as other screens use them: IconLabel, CardListTile and the recommended
// item's picture and length, laid out in a window.

#include "qml_harness.h"

#include <QFont>
#include <QtTest>

using namespace kinu;

namespace {

QQuickItem *textShowing(QQuickItem *root, const QString &text)
{
    for (QQuickItem *item : test::QmlHarness::itemsOfClass(root, "QQuickText"))
        if (item->property("text").toString() == text && item->isVisible())
            return item;
    return nullptr;
}

} // namespace

class TestWorkoutComponents : public QObject {
    Q_OBJECT

private slots:
    // The icon is a square of the given size in the icons' colour; the text stands 8 to its right, in the large
    // or the medium body style.
    void iconLabel_data()
    {
        QTest::addColumn<bool>("largeText");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("medium text") << false << 12;
        QTest::newRow("large text") << true << 14;
    }
    void iconLabel()
    {
        QFETCH(bool, largeText);
        QFETCH(int, pixelSize);
        test::QmlHarness harness;
        harness.deliverKeys();
        QQuickItem *label = harness.load(QByteArray("import Kinu.Features.Workout\n"
                                                    "Item { IconLabel { objectName: 'label'; asset: 'assets/icon_close.svg'; text: '20 min';"
                                                    " iconSize: 18; largeText: ")
                                         + (largeText ? "true" : "false") + " } }");
        QVERIFY(label);
        QVERIFY(harness.show());
        label = test::QmlHarness::findByObjectName(label, "label");
        QQuickItem *icon = test::QmlHarness::itemsOfClass(label, "QQuickImage").value(0);
        QQuickItem *text = textShowing(label, "20 min");
        QVERIFY(icon && text);
        QTRY_COMPARE(text->x(), 18.0 + 8.0);
        QCOMPARE(QSizeF(icon->width(), icon->height()), QSizeF(18, 18));
        QCOMPARE(icon->property("color").value<QColor>(), QColor(0x17, 0x29, 0x57));
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), pixelSize);
    }

    // A white card 8 under the one before it, 24 inside its edge: the icon first, the title in the large title
    // style and navy, its value, and the 25 done badge at the end; its card shadow goes when the host hides
    // shadows.
    void cardListTile_data()
    {
        QTest::addColumn<bool>("hideDropShadow");
        QTest::addColumn<qreal>("shadowBlur");
        QTest::newRow("with shadows") << false << 6.0;
        QTest::newRow("shadows hidden") << true << 0.0;
    }
    void cardListTile()
    {
        QFETCH(bool, hideDropShadow);
        QFETCH(qreal, shadowBlur);
        test::QmlHarness harness;
        harness.deliverKeys(hideDropShadow);
        QQuickItem *root = harness.load("import Kinu.Features.Workout\n"
                                        "Column { CardListTile { objectName: 'tile'; width: 342; asset: 'assets/icon_close.svg';"
                                        " title: 'Exercises'; value: '12' } }");
        QVERIFY(root);
        QVERIFY(harness.show());
        QQuickItem *tile = test::QmlHarness::findByObjectName(root, "tile");
        QQuickItem *title = textShowing(tile, "Exercises");
        QQuickItem *value = textShowing(tile, "12");
        QVERIFY(tile && title && value);
        QQuickItem *card = test::QmlHarness::findByObjectName(tile, "cardListTileCard");
        QQuickItem *icon = test::QmlHarness::itemsOfClass(tile, "QQuickImage").value(0);
        QVERIFY(card && icon);
        QCOMPARE(card->y(), 8.0);
        QCOMPARE(card->width(), 342.0);
        QCOMPARE(tile->height(), 8.0 + card->height());
        QCOMPARE(card->property("color").value<QColor>(), QColor(Qt::white));
        QCOMPARE(card->property("radius").toReal(), 20.0);
        QCOMPARE(card->property("shadow").toMap().value("blur").toReal(), shadowBlur);

        // 24 inside the card: the icon's share, then the texts' four shares, then the badge.
        const qreal share = (342.0 - 2 * 24 - 25) / 5;
        QCOMPARE(icon->mapToItem(card, QPointF(0, 0)).x(), 24.0);
        QCOMPARE(title->mapToItem(card, QPointF(0, 0)).x(), 24.0 + share);
        QCOMPARE(card->height(), 2 * 24.0 + std::max(title->height(), 25.0)); // the badge is the tallest here
        QCOMPARE(title->property("font").value<QFont>().pixelSize(), 16);
        QCOMPARE(title->property("color").value<QColor>(), QColor(0x17, 0x29, 0x57));
        QCOMPARE(value->property("font").value<QFont>().pixelSize(), 12);
        // Title and value share the texts' part 3 : 2.
        QCOMPARE(qRound(title->width() * 2), qRound(value->width() * 3));

        QQuickItem *badge = nullptr;
        for (QQuickItem *item : card->findChildren<QQuickItem *>())
            if (QByteArray(item->metaObject()->className()).startsWith("AssessmentIconStatus"))
                badge = item;
        QVERIFY(badge);
        QCOMPARE(badge->width(), 25.0);
        QCOMPARE(badge->mapToItem(card, QPointF(badge->width(), 0)).x(), 342.0 - 24.0);
    }

    // A recommended template without a picture shows the empty picture; its length reads "<minutes> min".
    void recommendedItemWithoutPicture()
    {
        test::QmlHarness harness;
        harness.deliverKeys();
        QQuickItem *item = harness.load("import Kinu.Features.Workout\n"
                                        "Column { WorkoutRecommendedItem { width: 342; name: 'Balance Basics';"
                                        " linkToImage: ''; description: 'Steady'; durationText: '15 min' } }");
        QVERIFY(item);
        QVERIFY(harness.show());
        const auto children = item->findChildren<QQuickItem *>();
        QVERIFY(std::any_of(children.cbegin(), children.cend(), [](QQuickItem *child) {
            return QByteArray(child->metaObject()->className()).startsWith("EmptyImage") && child->isVisible();
        }));
        QVERIFY(!textShowing(item, "No image found for this exercise.")); // too small a box for the note
        QVERIFY(textShowing(item, "15 min"));
    }

    // The builder's placeholder: the title block 48 down, the first question block 36 under it, the others 8 apart.
    void builderPlaceholderGaps()
    {
        test::QmlHarness harness;
        QQuickItem *screen = harness.load("import Kinu.Features.Workout\nSessionBuilderLoading { width: 390; height: 844 }");
        QVERIFY(screen);
        QVERIFY(harness.show());
        const auto sceneRect = [&](const QString &name) {
            QQuickItem *item = test::QmlHarness::findByObjectName(screen, name);
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        QCOMPARE(sceneRect("loadingTitle").top(), 48.0);
        QCOMPARE(sceneRect("loadingBlock0").top() - sceneRect("loadingTitle").bottom(), 36.0);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(sceneRect("loadingBlock" + QString::number(i)).top() - sceneRect("loadingBlock" + QString::number(i - 1)).bottom(), 8.0);
    }
};

QTEST_MAIN(TestWorkoutComponents)
#include "tst_workout_components.moc"
