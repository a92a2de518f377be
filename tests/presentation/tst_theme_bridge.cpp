/*
 * Checks how ThemeBridge turns the host's theme and the window's size into the colours, shadows,
 * fonts and layout values that QML reads. A theme enters through the module keys manager of a
 * container, and the bridge built on that container picks it up and signals the change. Colours
 * move to their new values on the container's virtual clock, so a test must advance that clock
 * before it reads a final colour, while fonts can be read at once. Most values are read by
 * property name, as QML would, and one test binds a real QML object to the singleton. The last
 * tests set the window size directly, with no host theme involved.
 */
#include "clock.h"
#include "module_keys_manager.h"
#include "qml_container.h"
#include "theme_bridge.h"

#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace kinu;

namespace {

// JSON written with single quotes, which keeps the tables readable.
QJsonObject parse(QByteArray json)
{
    // Replaces each single quote, so a text in these tables cannot hold an apostrophe inside a
    // value.
    const QJsonDocument doc = QJsonDocument::fromJson(json.replace('\'', '"'));
    // Where assertions are compiled out, a text that does not parse to an object yields an empty
    // one, which reads as a theme with nothing set.
    Q_ASSERT(doc.isObject());
    return doc.object();
}

// Sends the host's theme and lets its colours' transition finish.
void deliverTheme(Container &c, std::optional<QJsonObject> colors, std::optional<QJsonObject> textStyles,
                  std::optional<bool> isAppBarTransparent = std::nullopt)
{
    // The keys, user and categories are the same on each call, so the theme parts are what differs
    // between two deliveries. A part left as nullopt is passed on as absent, which is not the same
    // as an empty object. The cast below requires a container that was made with a VirtualClock.
    c.notifier(moduleKeysManagerProvider)
        .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("user"), .workoutCategories = QList<QJsonObject>(), .colorTheme = std::move(colors), .isAppBarTransparent = isAppBarTransparent, .textTheme = std::move(textStyles)});
    // The theme as shown once the colours' transition is over.
    static_cast<VirtualClock &>(c.clock()).advance(ThemeBridge::kTransition);
}

// QFont::pixelSize() gives -1 for a font whose size was set in points, so the real size is asked
// of QFontInfo.
int appPixelSize()
{
    return QFontInfo(QGuiApplication::font()).pixelSize();
}

} // namespace

// Each test makes its container before its bridge, so the bridge is destroyed first and its
// reference to the container holds throughout.
class TestThemeBridge : public QObject {
    Q_OBJECT

private slots:
    // Starts from the built-in colours, then replaces one of them and follows the shades derived
    // from it.
    void coloursFollowTheHost()
    {
        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        QCOMPARE(theme.property("assessments").value<QColor>(), QColor(0x3E, 0x66, 0xB9));
        // The expected shade fits a mix of 45 % towards white: red 62 + 0.45 × 193 = 148.85, so
        // 149; green 102 + 0.45 × 153 = 170.85, so 171; blue 185 + 0.45 × 70 = 216.5, so 217.
        QCOMPARE(theme.property("assessments50").value<QColor>(), QColor(149, 171, 217));
        QCOMPARE(theme.property("iconsColor").value<QColor>(), QColor(0x17, 0x29, 0x57));

        QSignalSpy changed(&theme, &ThemeBridge::changed);
        // Eight hex digits are read with the opacity first: 80 is the alpha and the colour itself
        // is black.
        deliverTheme(c, parse("{'assessments':'#80000000'}"), std::nullopt);
        // The transition may signal at several steps, so the exact count is left open.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(theme.property("assessments").value<QColor>(), QColor(0, 0, 0, 0x80));
        // The base colour keeps the host's alpha, but its shades are opaque. The lighter one again
        // fits 45 % towards white: 0.45 × 255 = 114.75, so 115.
        QCOMPARE(theme.property("assessments500").value<QColor>(), QColor(0, 0, 0));
        QCOMPARE(theme.property("assessments50").value<QColor>(), QColor(115, 115, 115));
    }

    void shadowsDisappearWithHideDropShadow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("blur");
        QTest::newRow("card") << "cardShadow" << QPointF(2, 3) << 6.0;
        QTest::newRow("light card") << "lightCardShadow" << QPointF(0, 3) << 6.0;
        QTest::newRow("open tile") << "openTileShadow" << QPointF(4, 6) << 12.0;
        QTest::newRow("round button") << "roundButtonShadow" << QPointF(0, 5) << 10.0;
        QTest::newRow("option button") << "optionButtonShadow" << QPointF(0, 2) << 4.0;
        // The negative offset throws this shadow upwards, since y grows downwards in QML.
        QTest::newRow("footer") << "footerShadow" << QPointF(0, -3) << 6.0;
        QTest::newRow("text") << "textShadow" << QPointF(0, 1) << 2.0;
    }
    void shadowsDisappearWithHideDropShadow()
    {
        QFETCH(QString, name);
        QFETCH(QPointF, offset);
        QFETCH(double, blur);
        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        // The property is looked up by its name at run time: a misspelled name in the table gives
        // an empty map and fails at the colour below, not at compile time.
        const QVariantMap shown = theme.property(qPrintable(name)).toMap();
        // Alpha 0x29 is 41 of 255, about 16 %. It takes fromRgba to keep it, because the QColor
        // constructor that takes a QRgb ignores the alpha.
        QCOMPARE(shown.value("color").value<QColor>(), QColor::fromRgba(0x29000000));
        QCOMPARE(QPointF(shown.value("offsetX").toDouble(), shown.value("offsetY").toDouble()), offset);
        QCOMPARE(shown.value("blur").toDouble(), blur);
        QCOMPARE(shown.value("spread").toDouble(), 0.0);

        deliverTheme(c, parse("{'hide_drop_shadow':true}"), std::nullopt);
        QVERIFY(theme.property("hideDropShadow").toBool());
        const QVariantMap hidden = theme.property(qPrintable(name)).toMap();
        // A hidden shadow is still a full map, so bindings on its fields keep working. Its colour
        // is opaque black and not transparent; what makes it vanish is the zero offset and blur.
        QCOMPARE(hidden.value("color").value<QColor>(), QColor(Qt::black));
        QCOMPARE(hidden.value("offsetX").toDouble(), 0.0);
        QCOMPARE(hidden.value("offsetY").toDouble(), 0.0);
        QCOMPARE(hidden.value("blur").toDouble(), 0.0);
        QCOMPARE(theme.property("raisedButtonElevation").toDouble(), 0.0);
    }

    // The rows show that a style sent by the host stands on its own: a missing weight becomes 400,
    // and a missing family or size comes from the application font. An empty theme leaves the
    // built-in styles in place.
    void textStylesBecomeFonts_data()
    {
        QTest::addColumn<QByteArray>("styles");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("family"); // null: the application font's
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("pixelSize"); // 0: the application font's
        QTest::newRow("default") << QByteArray("{}") << "displayLarge" << "Montserrat" << 800 << 45;
        QTest::newRow("size only") << QByteArray("{'body_medium':{'size':13}}") << "bodyMedium" << QString() << 400 << 13;
        QTest::newRow("font only") << QByteArray("{'label_small':{'font':'Lato'}}") << "labelSmall" << "Lato" << 400 << 0;
        QTest::newRow("weight kept") << QByteArray("{'title_large':{'weight':300,'size':20}}") << "titleLarge" << QString() << 300 << 20;
        // The button font has no key of its own in this table; it follows label_large.
        QTest::newRow("button label") << QByteArray("{'label_large':{'weight':900,'size':15}}") << "buttonFont" << QString() << 900 << 15;
    }
    void textStylesBecomeFonts()
    {
        QFETCH(QByteArray, styles);
        QFETCH(QString, property);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(int, pixelSize);
        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        deliverTheme(c, std::nullopt, parse(styles));
        const QFont font = theme.property(qPrintable(property)).value<QFont>();
        // Tests for null, not for empty: a default QString() in the table stands for the
        // application font's family.
        QCOMPARE(font.family(), family.isNull() ? QGuiApplication::font().family() : family);
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.pixelSize(), pixelSize == 0 ? appPixelSize() : pixelSize);
    }

    // The primary colour changes sides: behind white content on an opaque bar, and on the content
    // itself once the bar is transparent.
    void appBarFollowsTransparency()
    {
        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        QCOMPARE(theme.property("appBarBackground").value<QColor>(), theme.property("primaryColor").value<QColor>());
        QCOMPARE(theme.property("appBarForeground").value<QColor>(), QColor(Qt::white));
        // Colours and text styles are left out, so the flag alone has to bring about the change.
        deliverTheme(c, std::nullopt, std::nullopt, true);
        QCOMPARE(theme.property("appBarBackground").value<QColor>().alpha(), 0);
        QCOMPARE(theme.property("appBarForeground").value<QColor>(), theme.property("primaryColor").value<QColor>());
        QCOMPARE(theme.property("appBarTitleFont").value<QFont>().family(), QStringLiteral("Montserrat"));
    }

    // Covers what the property reads elsewhere cannot: that the singleton is reachable from QML by
    // its import, and that live bindings are evaluated again after a change.
    void qmlBindingsFollowTheSingleton()
    {
        // The order of these locals matters: they are destroyed in reverse, so the object and its
        // bindings go first, then the component, the engine and last the container they read from.
        Container c({}, std::make_unique<VirtualClock>());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The container is attached before the component is created, so it is in place when the
        // bindings first evaluate Theme.
        attachContainer(engine, c);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "import Kinu.Presentation\n"
                          "QtObject {\n"
                          "    property color navy: Theme.kinuNavy\n"
                          "    property real cardBlur: Theme.cardShadow.blur\n"
                          "    property int bodyPixels: Theme.bodyMedium.pixelSize\n"
                          "    property int radius: Theme.bigBorderRadius\n"
                          "    property color tint: Theme.assessmentsTint\n"
                          "}\n",
                          QUrl());
        // create() hands the object to the caller, hence the unique_ptr. It returns null when the
        // QML has errors, and the check below then prints them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("navy").value<QColor>(), QColor(0x17, 0x29, 0x57));
        QCOMPARE(object->property("cardBlur").toDouble(), 6.0);
        QCOMPARE(object->property("bodyPixels").toInt(), 12);
        QCOMPARE(object->property("radius").toInt(), 50);
        QCOMPARE(object->property("tint").value<QColor>(), ThemeBridge::withOpacity(QColor(0x3E, 0x66, 0xB9), 0.1));

        // One delivery changes a colour, a shadow and a font together, and the three bindings must
        // all follow without the object being made again.
        deliverTheme(c, parse("{'kinu_navy':'#000000','hide_drop_shadow':true}"), parse("{'body_medium':{'size':13}}"));
        QCOMPARE(object->property("navy").value<QColor>(), QColor(Qt::black));
        QCOMPARE(object->property("cardBlur").toDouble(), 0.0);
        QCOMPARE(object->property("bodyPixels").toInt(), 13);
    }

    // Colours pass from the old theme to the new one linearly over 200 ms of the module's clock, telling QML at
    // each step; fonts change at once.
    void coloursChangeOverTheTransition()
    {
        Container c({}, std::make_unique<VirtualClock>());
        auto &clock = static_cast<VirtualClock &>(c.clock());
        ThemeBridge theme(c);
        // Lets a first change run to its end, so that the one under test starts from a known black
        // and not from the built-in navy.
        deliverTheme(c, parse("{'kinu_navy':'#000000'}"), parse("{'body_medium':{'size':12}}"));
        QCOMPARE(theme.property("kinuNavy").value<QColor>(), QColor(Qt::black));
        QSignalSpy changed(&theme, &ThemeBridge::changed);

        // Sent directly and not through deliverTheme, which would advance the clock past the whole
        // transition. The target C8 is 200 in each channel.
        c.notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("user"),
                                               .workoutCategories = QList<QJsonObject>(), .colorTheme = parse("{'kinu_navy':'#C8C8C8'}"),
                                               .textTheme = parse("{'body_medium':{'size':20}}")});
        QCOMPARE(theme.property("kinuNavy").value<QColor>(), QColor(Qt::black)); // not yet
        QCOMPARE(theme.property("bodyMedium").value<QFont>().pixelSize(), 20); // at once
        clock.advance(std::chrono::milliseconds(100));
        const QColor halfway = theme.property("kinuNavy").value<QColor>();
        // From 0 to 200 in 200 ms is one level per millisecond, so 100 is expected here. The
        // margin of 8 allows for a last step up to 8 ms away from the halfway point. Equal red and
        // green show that the channels move together.
        QVERIFY2(qAbs(halfway.red() - 100) <= 8 && halfway.red() == halfway.green(), qPrintable(halfway.name()));
        clock.advance(std::chrono::milliseconds(100));
        QCOMPARE(theme.property("kinuNavy").value<QColor>(), QColor(200, 200, 200));
        // The spy was made after the first change had settled, so these signals belong to the
        // second one.
        QVERIFY(changed.count() >= 3);
        const int settled = int(changed.count());
        clock.advance(std::chrono::seconds(1));
        QCOMPARE(changed.count(), settled); // no ticks once it is over
    }

    // A tint keeps the colour and replaces only its opacity, whatever opacity the host's colour had.
    void tintsReplaceTheOpacity()
    {
        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        // Three different opacities come in, 80, FF and 40 in hex, to show that none of them
        // reaches the tints.
        deliverTheme(c, parse("{'assessments':'#80102030','kinu_beige':'#FFEEDDCC','session_builder':'#40405060'}"), std::nullopt);
        const QColor tint = theme.property("assessmentsTint").value<QColor>();
        // The mask removes the alpha byte on both sides, so this compares the colour alone; the
        // opacity is checked next. Rounding to whole percents absorbs the small error of a stored
        // alpha.
        QCOMPARE(tint.rgb() & 0xFFFFFF, QColor(0x10, 0x20, 0x30).rgb() & 0xFFFFFF);
        QCOMPARE(qRound(tint.alphaF() * 100), 10);
        // One host colour feeds two tints that differ in opacity alone, 70 % and 50 %.
        QCOMPARE(qRound(theme.property("kinuBeigeTint").value<QColor>().alphaF() * 100), 70);
        QCOMPARE(qRound(theme.property("kinuBeigeHalfTint").value<QColor>().alphaF() * 100), 50);
        const QColor sessionBuilderTint = theme.property("sessionBuilderTint").value<QColor>();
        QCOMPARE(sessionBuilderTint.rgb() & 0xFFFFFF, QColor(0x40, 0x50, 0x60).rgb() & 0xFFFFFF);
        QCOMPARE(qRound(sessionBuilderTint.alphaF() * 100), 10);
    }

    // The window's class, from its size: the smallest phones are compact (by width or by height), the phones the
    // design is drawn for regular, a tablet upright expanded, with its content in a column.
    void windowClassFollowsTheWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<qreal>("maxContentWidth");

        const qreal unbounded = std::numeric_limits<qreal>::infinity();
        // A default QSizeF is -1 by -1, below each breakpoint, yet it must not count as compact:
        // until there is a size the window is treated as regular.
        QTest::newRow("not shown yet") << QSizeF() << false << false << unbounded;
        QTest::newRow("the smallest phone") << QSizeF(320, 568) << true << false << unbounded;
        // One short of the least width, 360, with ample height; the next row is one short of the
        // least height, 640, with ample width. Either is enough for compact, and 360 by 640 is
        // already regular.
        QTest::newRow("a narrow phone") << QSizeF(359, 800) << true << false << unbounded;
        QTest::newRow("a short phone") << QSizeF(390, 639) << true << false << unbounded;
        QTest::newRow("the least regular phone") << QSizeF(360, 640) << false << false << unbounded;
        QTest::newRow("the design phone") << QSizeF(390, 844) << false << false << unbounded;
        QTest::newRow("a large phone") << QSizeF(430, 932) << false << false << unbounded;
        QTest::newRow("just short of a tablet") << QSizeF(599, 960) << false << false << unbounded;
        // The expanded class starts at a width of exactly 600, as the row before at 599 shows, and
        // it is the class that limits the content's width.
        QTest::newRow("a small tablet") << QSizeF(600, 960) << false << true << WindowLayout::kColumnWidth;
        QTest::newRow("a tablet") << QSizeF(820, 1180) << false << true << WindowLayout::kColumnWidth;
        // The width would make it expanded, but a height under 640 makes it compact, so the height
        // rule wins and the content stays unbounded.
        QTest::newRow("a wide window, too low") << QSizeF(820, 600) << true << false << unbounded;
    }
    void windowClassFollowsTheWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, compact);
        QFETCH(bool, expanded);
        QFETCH(qreal, maxContentWidth);

        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        // Set by name, as a binding in QML would write it; the next test calls the setter itself.
        theme.setProperty("windowSize", window);
        QCOMPARE(theme.property("compact").toBool(), compact);
        QCOMPARE(theme.property("expanded").toBool(), expanded);
        QCOMPARE(theme.property("maxContentWidth").toReal(), maxContentWidth);
    }

    // A binding on the class is told when the window crosses a breakpoint, and only then.
    void aResizeAcrossABreakpointChangesTheClass()
    {
        Container c({}, std::make_unique<VirtualClock>());
        ThemeBridge theme(c);
        QSignalSpy classChanged(&theme, &ThemeBridge::windowClassChanged);
        // Going from no size to a regular one is no change of class, and neither is growing within
        // it, so the count is still 0 after both calls.
        theme.setWindowSize(QSizeF(390, 844));
        theme.setWindowSize(QSizeF(430, 932));
        QCOMPARE(classChanged.count(), 0);
        theme.setWindowSize(QSizeF(820, 1180));
        QCOMPARE(classChanged.count(), 1);
        // Goes from expanded straight to compact, past the regular class, and still gives one
        // signal, not two.
        theme.setWindowSize(QSizeF(320, 568));
        QCOMPARE(classChanged.count(), 2);
        QVERIFY(theme.compact());
    }
};

// Fonts and QML need a GUI application, which the guiless variant of this macro does not create.
QTEST_MAIN(TestThemeBridge)
#include "tst_theme_bridge.moc"
