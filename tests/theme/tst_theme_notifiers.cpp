/*
 * Checks the way from a host's delivery to the finished themes. deliver() writes keys into the
 * module keys manager of a Container; the colour and text theme notifiers derive their themes from
 * those keys, and the app theme combines both with the primary colour, the font family and the app
 * bar setting. Each test makes its own Container, so no delivery reaches another test. Bad input
 * never throws out of a read: the notifier logs a warning and keeps its last good theme, or the
 * defaults when there is none. A test must announce that warning before the step that triggers it.
 */
#include "app_theme_notifier.h"
#include "color_theme_notifier.h"
#include "module_keys_manager.h"
#include "text_theme_notifier.h"

#include <QtTest>

using namespace kinu;

namespace {

// JSON written with single quotes, which keeps the tables readable.
QJsonObject parse(QByteArray json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.replace('\'', '"'));
    // Guards the tables against typos: without it a misspelt map would arrive as an empty one and
    // simply give the defaults.
    Q_ASSERT(doc.isObject());
    return doc.object();
}

// What a "getResult" with the given theme maps does to the keys.
void deliver(Container &c, std::optional<QJsonObject> colors, std::optional<QJsonObject> textStyles,
             std::optional<bool> isAppBarTransparent = std::nullopt, std::optional<QString> primaryColor = std::nullopt,
             std::optional<QString> fontFamily = std::nullopt)
{
    // Key, user and categories are the same in every delivery, so only the theme inputs vary. A
    // nullopt leaves a field out and its earlier value stands, whereas an empty map clears what
    // was delivered before. Designated initialisers must keep the order in which ModuleKeysUpdate
    // declares its fields.
    c.notifier(moduleKeysManagerProvider)
        .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("user"), .workoutCategories = QList<QJsonObject>(), .colorTheme = std::move(colors), .fontFamily = std::move(fontFamily), .isAppBarTransparent = isAppBarTransparent, .primaryColor = std::move(primaryColor), .textTheme = std::move(textStyles)});
}

// Reads the swatch's main value, which keeps the host's alpha; the shades are opaque.
quint32 argb(const MaterialColor &swatch)
{
    return swatch.value.argb();
}

} // namespace

class TestThemeNotifiers : public QObject {
    Q_OBJECT

private slots:
    void noThemeGivesTheDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("kinu_beige") << "kinu_beige" << 0xFFF1EBE3u;
        QTest::newRow("kinu_navy") << "kinu_navy" << 0xFF172957u;
        QTest::newRow("kinu_black") << "kinu_black" << 0xFF4F4F4Fu;
        QTest::newRow("prescriptions") << "prescriptions" << 0xFF38BFA7u;
        QTest::newRow("assessments") << "assessments" << 0xFF3E66B9u;
        QTest::newRow("session_builder") << "session_builder" << 0xFFF58E65u;
        // The same value as kinu_navy but a key of its own: onlyNavyGivenChangesOnlyNavy checks
        // that it stays when navy changes.
        QTest::newRow("icons_color") << "icons_color" << 0xFF172957u;
    }
    void noThemeGivesTheDefaults()
    {
        QFETCH(QString, key);
        // This local variable hides the helper function argb() for the rest of the test, so the
        // helper cannot be called here.
        QFETCH(quint32, argb);
        Container c;
        // Nothing has been delivered and nothing listens: a plain read is enough to build the
        // theme.
        const ColorTheme theme = c.read(colorThemeNotifierProvider);
        QCOMPARE(theme, ColorTheme::defaults());
        QVERIFY(!theme.hideDropShadow);
        // the host form of the theme spells each default under its host key
        QCOMPARE(theme.toJson().value(key).toString(), ArgbColor::fromArgb(argb).toHex());
        QCOMPARE(c.read(textThemeNotifierProvider), TextTheme::defaults());
    }

    void onlyNavyGivenChangesOnlyNavy()
    {
        Container c;
        auto sub = c.listen(colorThemeNotifierProvider, [](auto &, auto &) {});
        deliver(c, parse("{'kinu_navy':'#000000'}"), QJsonObject());
        const ColorTheme theme = c.read(colorThemeNotifierProvider);
        QCOMPARE(argb(theme.kinuNavy), 0xFF000000u);
        QCOMPARE(argb(theme.iconsColor), 0xFF172957u);
        // With navy put back, the whole theme must equal the defaults. Comparing it in one go also
        // catches a change in a field the test does not name.
        QCOMPARE(theme.copyWith(&ColorTheme::kinuNavy, ColorTheme::defaults().kinuNavy), ColorTheme::defaults());
    }

    void hostColoursFollowEveryDelivery()
    {
        Container c;
        QList<ColorTheme> seen;
        // Records each theme the listener is told of, so the tests below can count the
        // notifications as well as look at the values.
        auto sub = c.listen(colorThemeNotifierProvider, [&](auto &, const ColorTheme &next) { seen << next; });
        deliver(c, parse("{'assessments':'#803E66B9','hide_drop_shadow':true,'kinu_beige':null}"), std::nullopt);
        // One call for the delivery, although it carries three keys, and none for the theme that
        // was there when listening began.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(argb(seen.last().assessments), 0x803E66B9u);
        // The host's alpha of 80 survives in the main value only; shade 500 is the same colour
        // made opaque.
        QCOMPARE(seen.last().assessments.shade(500).argb(), 0xFF3E66B9u);
        QVERIFY(seen.last().hideDropShadow);
        // The delivered null counts as an absent key, not as a bad colour, so the rest of the map
        // still applies.
        QCOMPARE(seen.last().kinuBeige, ColorTheme::defaults().kinuBeige);

        // a delivery without "theme" empties the maps: back to the defaults
        deliver(c, QJsonObject(), QJsonObject());
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.last(), ColorTheme::defaults());
    }

    void badColourKeepsTheLastGoodTheme_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("colour not text") << QByteArray("{'kinu_navy':12}");
        QTest::newRow("colour not hex") << QByteArray("{'kinu_navy':'#zzzzzz'}");
        QTest::newRow("colour as object") << QByteArray("{'assessments':{'value':'#000000'}}");
        QTest::newRow("hide_drop_shadow not boolean") << QByteArray("{'hide_drop_shadow':'yes'}");
        // The beige is valid but must not be applied alone: a map is taken as a whole or not at
        // all, and the theme afterwards still has the beige from before.
        QTest::newRow("good key beside a bad one") << QByteArray("{'kinu_beige':'#FFFFFF','prescriptions':true}");
    }
    void badColourKeepsTheLastGoodTheme()
    {
        QFETCH(QByteArray, bad);
        Container c;
        auto sub = c.listen(colorThemeNotifierProvider, [](auto &, auto &) {});
        // Sets two fields away from their defaults, so that falling back to the defaults could not
        // be mistaken for keeping this theme.
        deliver(c, parse("{'kinu_navy':'#000000','hide_drop_shadow':true}"), std::nullopt);
        const ColorTheme good = c.read(colorThemeNotifierProvider);
        QCOMPARE(argb(good.kinuNavy), 0xFF000000u);

        // Has to be registered before the delivery. It also makes the warning compulsory: the test
        // fails when no matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host colours not applied.*ColorTheme: ")));
        deliver(c, parse(bad), std::nullopt);
        QCOMPARE(c.read(colorThemeNotifierProvider), good);

        // the holder is still alive and follows the next good delivery
        deliver(c, parse("{'kinu_navy':'#FFFFFF'}"), std::nullopt);
        QCOMPARE(argb(c.read(colorThemeNotifierProvider).kinuNavy), 0xFFFFFFFFu);
    }

    // However long the host's text, the warning quotes only its start.
    void aLongBadColourIsLoggedInPart()
    {
        Container c;
        auto sub = c.listen(colorThemeNotifierProvider, [](auto &, auto &) {});
        // 100,001 characters, all hex digits after the #, so the text is refused for its length
        // and the message could grow just as long.
        const QString colour = QStringLiteral("#") + QString(100000, QLatin1Char('A'));
        // The anchors at both ends cap the message: at most 300 characters may follow the opening
        // words, so quoting the whole colour would not match.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host colours not applied.{1,300}$")));
        deliver(c, QJsonObject{{"kinu_navy", colour}}, std::nullopt);
        QCOMPARE(c.read(colorThemeNotifierProvider), ColorTheme::defaults());
    }

    void badColourAtFirstGivesTheDefaults()
    {
        Container c;
        deliver(c, parse("{'kinu_navy':'navy'}"), std::nullopt);
        // Registered after the delivery but before the read, because without a listener the theme
        // is built only when it is read; that is when the warning appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host colours not applied")));
        QCOMPARE(c.read(colorThemeNotifierProvider), ColorTheme::defaults());
    }

    void hostTextStyleReplacesOneStyle()
    {
        Container c;
        auto sub = c.listen(textThemeNotifierProvider, [](auto &, auto &) {});
        deliver(c, std::nullopt, parse("{'body_medium':{'size':13}}"));
        const TextTheme theme = c.read(textThemeNotifierProvider);
        QCOMPARE(theme.bodyMedium.size, std::optional<double>(13));
        QCOMPARE(theme.bodyMedium.weight, 400);
        QCOMPARE(theme.bodyMedium.fontFamily, std::nullopt); // inherited, not Montserrat
        // Only body_medium was replaced: with it put back, the other fourteen styles must equal
        // the defaults.
        QCOMPARE(theme.copyWith(&TextTheme::bodyMedium, TextTheme::defaults().bodyMedium), TextTheme::defaults());
    }

    void badTextStyleKeepsTheLastGoodTheme_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("real size") << QByteArray("{'body_medium':{'size':14.5}}");
        QTest::newRow("size 2^31") << QByteArray("{'body_medium':{'size':2147483648}}");
        QTest::newRow("size 0") << QByteArray("{'body_medium':{'size':0}}");
        QTest::newRow("weight as text") << QByteArray("{'title_large':{'weight':'bold'}}");
        QTest::newRow("font not text") << QByteArray("{'label_small':{'font':3}}");
        QTest::newRow("style not an object") << QByteArray("{'label_small':'Lato'}");
    }
    void badTextStyleKeepsTheLastGoodTheme()
    {
        QFETCH(QByteArray, bad);
        Container c;
        auto sub = c.listen(textThemeNotifierProvider, [](auto &, auto &) {});
        // All three fields differ from the default display_large (Montserrat, 800, 45), so losing
        // any of them would show.
        deliver(c, std::nullopt, parse("{'display_large':{'font':'Lato','weight':300,'size':40}}"));
        const TextTheme good = c.read(textThemeNotifierProvider);
        QCOMPARE(good.displayLarge, (TextStyle{QStringLiteral("Lato"), 300, 40.0}));

        // The pattern asks for "TextTheme: " in the message, so the warning must say which theme
        // refused the input.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host text styles not applied.*TextTheme: ")));
        deliver(c, std::nullopt, parse(bad));
        QCOMPARE(c.read(textThemeNotifierProvider), good);
    }

    void badTextStyleAtFirstGivesTheDefaults()
    {
        Container c;
        // A weight of 500.5 is a wrong type and is refused; a whole number such as 750 would
        // quietly become 400 and log nothing.
        deliver(c, std::nullopt, parse("{'body_small':{'weight':500.5}}"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host text styles not applied")));
        QCOMPARE(c.read(textThemeNotifierProvider), TextTheme::defaults());
    }

    void appBarFollowsTransparency_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<quint32>("foreground");
        // The colours trade places: transparent puts the primary colour on the title and leaves
        // the background at alpha 0, filled uses it as the background under white.
        QTest::newRow("transparent: primary on nothing") << true << 0x00000000u << 0xFFAA0000u;
        QTest::newRow("filled: white on primary") << false << 0xFFAA0000u << 0xFFFFFFFFu;
    }
    void appBarFollowsTransparency()
    {
        QFETCH(bool, transparent);
        QFETCH(quint32, background);
        QFETCH(quint32, foreground);
        Container c;
        auto sub = c.listen(appThemeProvider, [](auto &, auto &) {});
        // No colours or text styles are given, so the title's weight and size come from the
        // default label_medium (400, 12), while "Lato" takes the place of its Montserrat.
        deliver(c, std::nullopt, std::nullopt, transparent, QStringLiteral("#AA0000"), QStringLiteral("Lato"));
        const AppTheme theme = c.read(appThemeProvider);
        QCOMPARE(theme.appBar.backgroundColor.argb(), background);
        QCOMPARE(theme.appBar.foregroundColor.argb(), foreground);
        QVERIFY(theme.appBar.centerTitle);
        QCOMPARE(theme.primaryColor.argb(), 0xFFAA0000u);
        QCOMPARE(theme.colorScheme.primary.argb(), 0xFFAA0000u);
        // the title is label medium as delivered, in the host's font family
        QCOMPARE(theme.appBar.titleStyle, (TextStyle{QStringLiteral("Lato"), 400, 12.0}));
    }

    void raisedButtonElevationFollowsHideDropShadow_data()
    {
        QTest::addColumn<QByteArray>("colors");
        QTest::addColumn<double>("elevation");
        QTest::newRow("shadows shown") << QByteArray("{'hide_drop_shadow':false}") << 6.0;
        // The flag belongs to the colour theme but is felt here in the app theme, which has to
        // read it from there and set the elevation to 0.
        QTest::newRow("shadows hidden") << QByteArray("{'hide_drop_shadow':true}") << 0.0;
    }
    void raisedButtonElevationFollowsHideDropShadow()
    {
        QFETCH(QByteArray, colors);
        QFETCH(double, elevation);
        Container c;
        auto sub = c.listen(appThemeProvider, [](auto &, auto &) {});
        deliver(c, parse(colors), std::nullopt);
        const AppTheme theme = c.read(appThemeProvider);
        QCOMPARE(theme.raisedButton.elevation, elevation);
        // The three kinds of button share one size and corner radius, whatever the shadow setting
        // is.
        for (const ButtonTheme &button : {theme.raisedButton, theme.outlinedButton, theme.textButton}) {
            QCOMPARE(button.width, 300.0);
            QCOMPARE(button.height, 50.0);
            QCOMPARE(button.cornerRadius, 50.0);
        }
    }

    void appThemeFollowsTheColourAndTextThemes()
    {
        Container c;
        QList<AppTheme> seen;
        auto sub = c.listen(appThemeProvider, [&](auto &, const AppTheme &next) { seen << next; });
        // Each input shows up somewhere else: kinu_black in the body and display colours,
        // label_large in the button texts, the primary colour in the outlined button's border.
        deliver(c, parse("{'kinu_black':'#111111'}"), parse("{'label_large':{'weight':900}}"), std::nullopt,
                QStringLiteral("#00AA00"));
        const AppTheme theme = c.read(appThemeProvider);
        QCOMPARE(theme.bodyColor.argb(), 0xFF111111u);
        QCOMPARE(theme.displayColor.argb(), 0xFF111111u);
        // Family and size are unset because the host's style replaces label_large as a whole; its
        // default size of 12 is not carried over.
        QCOMPARE(theme.raisedButton.textStyle, std::optional<TextStyle>(TextStyle{std::nullopt, 900, std::nullopt}));
        QCOMPARE(theme.textButton.textStyle, theme.raisedButton.textStyle);
        QCOMPARE(theme.outlinedButton.borderWidth, 1.0);
        QCOMPARE(theme.outlinedButton.borderColor, std::optional<ArgbColor>(ArgbColor::fromArgb(0xFF00AA00)));
        QCOMPARE(theme.textTheme.labelLarge.weight, 900);
        // The white page, the light brightness and the secondary colour hold although the delivery
        // sets none of them.
        QCOMPARE(theme.pageBackground.argb(), 0xFFFFFFFFu);
        QCOMPARE(theme.colorScheme.brightness, QStringLiteral("light"));
        QCOMPARE(theme.colorScheme.secondary.argb(), 0xFF03DAC6u);

        // a key the app theme does not read leaves it alone
        const qsizetype before = seen.size();
        // The theme fields are left out here, not emptied, so the values delivered before must
        // still stand. Only the address, the assessment and the starting page change, and the
        // listener must not be called for them.
        c.notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("user"), .workoutCategories = QList<QJsonObject>(), .apiBaseUrl = QStringLiteral("https://elsewhere"), .assessmentId = 7, .startingPage = QStringLiteral("dashboard")});
        QCOMPARE(seen.size(), before);
        QCOMPARE(c.read(appThemeProvider), theme);
    }

    void badPrimaryColourKeepsThePreviousOne()
    {
        Container c;
        auto sub = c.listen(appThemeProvider, [](auto &, auto &) {});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host primary colour not applied")));
        deliver(c, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("green"));
        // No good colour came before "green", so there is no earlier one to keep and the default
        // is used.
        QCOMPARE(c.read(appThemeProvider).primaryColor.argb(), 0xFF3E66B9u); // the module's default

        deliver(c, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("#00AA00"));
        QCOMPARE(c.read(appThemeProvider).primaryColor.argb(), 0xFF00AA00u);
        // One ignoreMessage call covers one message, so the second bad colour needs its own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^host primary colour not applied")));
        // Sends a bad colour together with a valid setting: G is not a hex digit, but the
        // transparency must still take effect.
        deliver(c, std::nullopt, std::nullopt, true, QStringLiteral("#00GG00"));
        const AppTheme theme = c.read(appThemeProvider);
        QCOMPARE(theme.primaryColor.argb(), 0xFF00AA00u);
        QCOMPARE(theme.appBar.backgroundColor.argb(), 0x00000000u); // the other inputs still apply
    }
};

// Runs under a QCoreApplication, with no window system needed, since the themes are plain values.
QTEST_GUILESS_MAIN(TestThemeNotifiers)
#include "tst_theme_notifiers.moc"
