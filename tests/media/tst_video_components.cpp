/*
 * Checks the empty-video placeholder and the player controls by loading each from QML text and
 * reading the finished items back. Items are found by class name in the visual tree, and their
 * sizes, colours and fonts are read as properties, then compared with fixed numbers or with the
 * Theme singleton of the same engine. No video is played: the controls are given their state and
 * actions in the QML itself. Each test has its own scene, so a theme changed in one does not reach
 * the next.
 */
#include "media/media_scene.h"
#include "module_keys_manager.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>

// Registers the statically linked QML modules; without this the imports in the loaded text would
// not resolve.
Q_IMPORT_QML_PLUGIN(Kinu_CommonWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_PresentationPlugin)

using namespace kinu;
using namespace kinu::testing;

namespace {

// Lists matches depth first, a parent before its children, so first() is the outermost match on
// the earliest branch. The root itself is not examined. Matching by prefix also finds QML types
// and extended items, whose class names carry a suffix from the engine.
QList<QQuickItem *> itemsOfType(QQuickItem *root, const QByteArray &typePrefix)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (QByteArray(child->metaObject()->className()).startsWith(typePrefix))
            found << child;
        found << itemsOfType(child, typePrefix);
    }
    return found;
}

// The controls' buttons shown: Pause and Play take turns in one place.
QList<QQuickItem *> shownButtons(QQuickItem *controls)
{
    QList<QQuickItem *> shown;
    for (QQuickItem *button : itemsOfType(controls, "CircleIconButton"))
        if (button->isVisible())
            shown << button;
    return shown;
}

QColor halfBeige(const QColor &beige)
{
    QColor c = beige;
    // The alpha is set, not multiplied, so the result is half transparent whatever alpha the theme
    // colour had.
    c.setAlphaF(0.5);
    return c;
}

} // namespace

// The looks and wiring of EmptyVideo and VideoPlayerControls.
class TestVideoComponents : public QObject {
    Q_OBJECT

    std::unique_ptr<MediaScene> scene;

    // The property is looked up by name at run time. A misspelt name gives an invalid colour
    // instead of a compile error.
    QColor themeColour(const char *name) { return scene->theme()->property(name).value<QColor>(); }

private slots:
    void init() { scene = std::make_unique<MediaScene>(); }
    void cleanup() { scene.reset(); }

    void emptyVideoLook()
    {
        QQuickItem *empty = scene->load("EmptyVideo { width: 390; height: 375 }");
        QVERIFY(empty);
        const auto boxes = itemsOfType(empty, "QQuickRectangle");
        QCOMPARE(boxes.size(), 1);
        QQuickItem *box = boxes.first();
        // Mapped into the placeholder's coordinates, so margins count wherever in the tree they
        // are set: 16 on each side leaves a box of 358 x 343.
        QCOMPARE(box->mapRectToItem(empty, QRectF(0, 0, box->width(), box->height())), QRectF(16, 16, 390 - 32, 375 - 32));
        QCOMPARE(box->property("radius").toReal(), 10.0);
        QCOMPARE(box->property("color").value<QColor>(), halfBeige(themeColour("kinuBeige")));
        const auto pictures = itemsOfType(empty, "QQuickImage");
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first()->height(), 85.0);
        QCOMPARE(pictures.first()->property("source").toUrl(), QUrl("qrc:/assets/empty_video.svg"));
        // 1 is Image.Ready. A missing file would end in Image.Error and this would time out.
        QTRY_COMPARE(pictures.first()->property("status").toInt(), 1); // the asset is there
        QCOMPARE(MediaScene::visibleTexts(empty, "No video found for this exercise"), 1);
        const auto texts = itemsOfType(empty, "QQuickText");
        QCOMPARE(texts.first()->property("font").value<QFont>(),
                 scene->theme()->property("titleSmall").value<QFont>());
        QCOMPARE(texts.first()->property("color").value<QColor>(), themeColour("bodyColor"));
    }

    void controlsButtons_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("middleIcon");
        QTest::newRow("playing") << true << "assets/pause_icon.svg";
        QTest::newRow("paused") << false << "assets/play_icon.svg";
    }
    void controlsButtons()
    {
        QFETCH(bool, playing);
        QFETCH(QString, middleIcon);
        QQuickItem *controls = scene->load(QByteArray("VideoPlayerControls { width: 390; isPlaying: ") + (playing ? "true" : "false") + " }");
        QVERIFY(controls);
        QCOMPARE(controls->height(), 125.0);
        const auto buttons = shownButtons(controls);
        // The hidden one of Pause and Play is left out, so three remain, in tree order: previous,
        // middle, next.
        QCOMPARE(buttons.size(), 3);
        const QStringList icons{"assets/previous_icon.svg", middleIcon, "assets/next_icon.svg"};
        const QList<qreal> diameters{50, 90, 50};
        const QList<qreal> paddings{12, 24, 12};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->property("iconSource").toString(), icons[i]);
            QCOMPARE(buttons[i]->property("diameter").toReal(), diameters[i]);
            QCOMPARE(buttons[i]->property("innerPadding").toReal(), paddings[i]);
        }
        // 250 wide, evenly spaced, in the middle of the bar.
        const qreal gap = (250 - 190) / 4.0;
        const qreal left = (390 - 250) / 2.0;
        // The diameters add up to 50 + 90 + 50 = 190, which leaves 60 of the 250 for four gaps of
        // 15. With left at 70 the buttons start at 85, 150 and 255; the 140 in the last sum is the
        // width of the two buttons before it.
        QCOMPARE(buttons[0]->mapToItem(controls, QPointF(0, 0)).x(), left + gap);
        QCOMPARE(buttons[1]->mapToItem(controls, QPointF(0, 0)).x(), left + 2 * gap + 50);
        QCOMPARE(buttons[2]->mapToItem(controls, QPointF(0, 0)).x(), left + 3 * gap + 140);
        // Centred vertically (anchors.centerIn snaps to whole pixels).
        QVERIFY(qAbs(buttons[1]->mapToItem(controls, QPointF(0, 45)).y() - 125 / 2.0) <= 0.5);

        const auto bars = itemsOfType(controls, "QQuickRectangle");
        QVERIFY(!bars.isEmpty());
        // Tree order puts the bar's own background ahead of any rectangle inside the buttons.
        QCOMPARE(bars.first()->property("color").value<QColor>(), themeColour("kinuBeige"));
        QCOMPARE(bars.first()->property("radius").toReal(), 20.0);
    }

    void controlsRunOnlyTheGivenActions()
    {
        // The next action and the double-tap action are left out on purpose, to see their buttons
        // switched off. The log is a property of the controls, so the test can read it afterwards.
        QQuickItem *controls = scene->load(
            "VideoPlayerControls { property var log: []\n"
            "  previousAction: function() { log.push('previous') }\n"
            "  playPauseAction: function() { log.push('playPause') }\n"
            "}");
        QVERIFY(controls);
        const auto buttons = shownButtons(controls);
        QCOMPARE(buttons[0]->property("tapEnabled").toBool(), true);
        QCOMPARE(buttons[0]->property("doubleTapEnabled").toBool(), false); // no double-tap action given
        QCOMPARE(buttons[1]->property("tapEnabled").toBool(), true);
        QCOMPARE(buttons[2]->property("tapEnabled").toBool(), false); // no next action given
        // Emits the button's signal directly, without a pointer event. The handlers run within the
        // call, so the log is complete when it is read.
        QMetaObject::invokeMethod(buttons[0], "tapped");
        QMetaObject::invokeMethod(buttons[1], "tapped");
        QCOMPARE(controls->property("log").toStringList(), (QStringList{"previous", "playPause"}));
    }

    void controlsShadowFollowsHideDropShadow_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void controlsShadowFollowsHideDropShadow()
    {
        QFETCH(bool, hide);
        QJsonObject colours;
        colours.insert("hide_drop_shadow", hide);
        // Set before the controls are loaded, so they are created with this theme.
        scene->container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = "key", .userId = "user", .workoutCategories = QList<QJsonObject>{}, .colorTheme = colours});
        QQuickItem *controls = scene->load("VideoPlayerControls { width: 390 }");
        const auto shadows = itemsOfType(controls, "kinu::DropShadowBox");
        QVERIFY(!shadows.isEmpty());
        // The bar's own shadow is the first; the buttons carry theirs.
        QCOMPARE(shadows.first()->property("casting").toBool(), !hide);
        const QVariantMap shadow = shadows.first()->property("shadow").toMap();
        // With the shadow hidden only "casting" is checked; its colour and offsets are left open.
        if (!hide) {
            // The first byte is the alpha: 0x29 is 41 of 255, black at about 16 %.
            QCOMPARE(shadow.value("color").value<QColor>(), QColor::fromRgba(0x29000000));
            QCOMPARE(shadow.value("offsetX").toDouble(), 2.0);
            QCOMPARE(shadow.value("offsetY").toDouble(), 3.0);
            QCOMPARE(shadow.value("blur").toDouble(), 6.0);
        }
    }
};

// Gives the tests a GUI application, which the window and the QML items need.
QTEST_MAIN(TestVideoComponents)
#include "tst_video_components.moc"
