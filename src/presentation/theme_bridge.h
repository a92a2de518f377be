/*
 * Turns the states of the two theme holders into values that QML can bind to, and fades the
 * colours when a state changes. A listener stores the old state in the "from" members and the new
 * one in m_colors or m_app, then startTransition() puts m_progress back to 0 and step() moves it
 * to 1 on timers. No getter caches: each works out its value from this shared state when read, so
 * a write to the state has to be followed by changed(). The window size takes a separate path
 * through setWindowSize(), which derives the window class and has signals of its own.
 */
#pragma once

#include "app_theme.h"
#include "color_theme.h"
#include "container.h"
#include "standard_shadows.h"
#include "text_contrast.h"
#include "style_constants.h"
#include "window_layout.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough here, since create() only takes pointers to the engines; the
// source file includes what it needs to use them.
class QJSEngine;
class QQmlEngine;

namespace kinu {

// The theme as QML sees it: the singleton `Theme` of Kinu.Presentation, one per engine, made for the module's
// container that the engine carries (attachContainer).
//
// It follows colorThemeNotifierProvider and appThemeProvider for its whole life and emits changed() whenever
// either holder gives a new state, so every binding on a property below is re-evaluated. Colours that screens
// show at an opacity are given here as tints, so QML never takes a colour apart.
class ThemeBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    // Tints: a colour of the theme at an opacity.
    Q_PROPERTY(QColor assessmentsTint READ assessmentsTint NOTIFY changed)      // assessments at 10 %
    Q_PROPERTY(QColor kinuBeigeHalfTint READ kinuBeigeHalfTint NOTIFY changed)  // kinuBeige at 50 %
    Q_PROPERTY(QColor kinuBeigeTint READ kinuBeigeTint NOTIFY changed)          // kinuBeige at 70 %
    Q_PROPERTY(QColor kinuNavyTint READ kinuNavyTint NOTIFY changed)            // kinuNavy at 10 %
    Q_PROPERTY(QColor sessionBuilderTint READ sessionBuilderTint NOTIFY changed) // sessionBuilder at 10 %
    Q_PROPERTY(QColor prescriptionsTint READ prescriptionsTint NOTIFY changed)   // prescriptions at 10 %
    Q_PROPERTY(QColor errorTint READ errorTint CONSTANT)                        // the error red at 10 %
    // The swatches as texts and as fills under white labels: readable (4.5 : 1) on white, on their own tint and on
    // kinu beige at 40 %, the light grounds the module draws them on; the swatch itself where it already is.
    Q_PROPERTY(QColor assessmentsText READ assessmentsText NOTIFY changed)
    Q_PROPERTY(QColor prescriptionsText READ prescriptionsText NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilderText READ sessionBuilderText NOTIFY changed)
    Q_PROPERTY(QColor errorText READ errorText CONSTANT) // the error red
    // The colours: main value (alpha included) and the opaque shades 50 ... 900 of each swatch.
    Q_PROPERTY(QColor kinuBeige READ kinuBeige NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige50 READ kinuBeige50 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige100 READ kinuBeige100 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige200 READ kinuBeige200 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige300 READ kinuBeige300 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige400 READ kinuBeige400 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige500 READ kinuBeige500 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige600 READ kinuBeige600 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige700 READ kinuBeige700 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige800 READ kinuBeige800 NOTIFY changed)
    Q_PROPERTY(QColor kinuBeige900 READ kinuBeige900 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy READ kinuNavy NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy50 READ kinuNavy50 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy100 READ kinuNavy100 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy200 READ kinuNavy200 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy300 READ kinuNavy300 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy400 READ kinuNavy400 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy500 READ kinuNavy500 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy600 READ kinuNavy600 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy700 READ kinuNavy700 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy800 READ kinuNavy800 NOTIFY changed)
    Q_PROPERTY(QColor kinuNavy900 READ kinuNavy900 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack READ kinuBlack NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack50 READ kinuBlack50 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack100 READ kinuBlack100 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack200 READ kinuBlack200 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack300 READ kinuBlack300 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack400 READ kinuBlack400 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack500 READ kinuBlack500 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack600 READ kinuBlack600 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack700 READ kinuBlack700 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack800 READ kinuBlack800 NOTIFY changed)
    Q_PROPERTY(QColor kinuBlack900 READ kinuBlack900 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions READ prescriptions NOTIFY changed)
    Q_PROPERTY(QColor prescriptions50 READ prescriptions50 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions100 READ prescriptions100 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions200 READ prescriptions200 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions300 READ prescriptions300 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions400 READ prescriptions400 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions500 READ prescriptions500 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions600 READ prescriptions600 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions700 READ prescriptions700 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions800 READ prescriptions800 NOTIFY changed)
    Q_PROPERTY(QColor prescriptions900 READ prescriptions900 NOTIFY changed)
    Q_PROPERTY(QColor assessments READ assessments NOTIFY changed)
    Q_PROPERTY(QColor assessments50 READ assessments50 NOTIFY changed)
    Q_PROPERTY(QColor assessments100 READ assessments100 NOTIFY changed)
    Q_PROPERTY(QColor assessments200 READ assessments200 NOTIFY changed)
    Q_PROPERTY(QColor assessments300 READ assessments300 NOTIFY changed)
    Q_PROPERTY(QColor assessments400 READ assessments400 NOTIFY changed)
    Q_PROPERTY(QColor assessments500 READ assessments500 NOTIFY changed)
    Q_PROPERTY(QColor assessments600 READ assessments600 NOTIFY changed)
    Q_PROPERTY(QColor assessments700 READ assessments700 NOTIFY changed)
    Q_PROPERTY(QColor assessments800 READ assessments800 NOTIFY changed)
    Q_PROPERTY(QColor assessments900 READ assessments900 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder READ sessionBuilder NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder50 READ sessionBuilder50 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder100 READ sessionBuilder100 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder200 READ sessionBuilder200 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder300 READ sessionBuilder300 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder400 READ sessionBuilder400 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder500 READ sessionBuilder500 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder600 READ sessionBuilder600 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder700 READ sessionBuilder700 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder800 READ sessionBuilder800 NOTIFY changed)
    Q_PROPERTY(QColor sessionBuilder900 READ sessionBuilder900 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor READ iconsColor NOTIFY changed)
    Q_PROPERTY(QColor iconsColor50 READ iconsColor50 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor100 READ iconsColor100 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor200 READ iconsColor200 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor300 READ iconsColor300 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor400 READ iconsColor400 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor500 READ iconsColor500 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor600 READ iconsColor600 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor700 READ iconsColor700 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor800 READ iconsColor800 NOTIFY changed)
    Q_PROPERTY(QColor iconsColor900 READ iconsColor900 NOTIFY changed)
    Q_PROPERTY(bool hideDropShadow READ hideDropShadow NOTIFY changed)

    // Fixed style constants.
    Q_PROPERTY(int smallBorderRadius READ smallBorderRadius CONSTANT)
    Q_PROPERTY(int mediumBorderRadius READ mediumBorderRadius CONSTANT)
    Q_PROPERTY(int bigBorderRadius READ bigBorderRadius CONSTANT)
    Q_PROPERTY(QColor dividerColor READ dividerColor CONSTANT)

    // Standard shadows as {color, offsetX, offsetY, blur, spread}; with hideDropShadow: black, no offset, no blur.
    Q_PROPERTY(QVariantMap cardShadow READ cardShadow NOTIFY changed)
    Q_PROPERTY(QVariantMap lightCardShadow READ lightCardShadow NOTIFY changed)
    Q_PROPERTY(QVariantMap openTileShadow READ openTileShadow NOTIFY changed)
    Q_PROPERTY(QVariantMap roundButtonShadow READ roundButtonShadow NOTIFY changed)
    Q_PROPERTY(QVariantMap optionButtonShadow READ optionButtonShadow NOTIFY changed)
    Q_PROPERTY(QVariantMap footerShadow READ footerShadow NOTIFY changed)
    Q_PROPERTY(QVariantMap textShadow READ textShadow NOTIFY changed)

    // The fifteen text styles; an unset family or size is the application font's.
    Q_PROPERTY(QFont displayLarge READ displayLarge NOTIFY changed)
    Q_PROPERTY(QFont displayMedium READ displayMedium NOTIFY changed)
    Q_PROPERTY(QFont displaySmall READ displaySmall NOTIFY changed)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge NOTIFY changed)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium NOTIFY changed)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall NOTIFY changed)
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY changed)
    Q_PROPERTY(QFont titleMedium READ titleMedium NOTIFY changed)
    Q_PROPERTY(QFont titleSmall READ titleSmall NOTIFY changed)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY changed)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY changed)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY changed)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY changed)
    Q_PROPERTY(QFont labelMedium READ labelMedium NOTIFY changed)
    Q_PROPERTY(QFont labelSmall READ labelSmall NOTIFY changed)
    Q_PROPERTY(QColor bodyColor READ bodyColor NOTIFY changed)
    Q_PROPERTY(QColor displayColor READ displayColor NOTIFY changed)

    // Application theme.
    Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY changed)
    Q_PROPERTY(QVariantMap colorScheme READ colorScheme NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY changed)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY changed)
    Q_PROPERTY(bool appBarCenterTitle READ appBarCenterTitle NOTIFY changed)
    Q_PROPERTY(QFont appBarTitleFont READ appBarTitleFont NOTIFY changed)
    Q_PROPERTY(qreal buttonWidth READ buttonWidth NOTIFY changed)
    Q_PROPERTY(qreal buttonHeight READ buttonHeight NOTIFY changed)
    Q_PROPERTY(qreal buttonRadius READ buttonRadius NOTIFY changed)
    Q_PROPERTY(qreal raisedButtonElevation READ raisedButtonElevation NOTIFY changed)
    Q_PROPERTY(QFont buttonFont READ buttonFont NOTIFY changed)
    Q_PROPERTY(qreal outlinedButtonBorderWidth READ outlinedButtonBorderWidth NOTIFY changed)
    Q_PROPERTY(QColor outlinedButtonBorderColor READ outlinedButtonBorderColor NOTIFY changed)

public:
    // Copies the current states before it starts to listen and leaves m_progress at 1, so the
    // first theme shows at once without a fade. The listeners capture `this`, and the bridge keeps
    // a reference to the container's clock, so the clock has to outlive the bridge. With a
    // Container argument and no default constructor, the QML engine has to make the singleton
    // through create().
    explicit ThemeBridge(Container &container, QObject *parent = nullptr);
    // Cancels the pending tick, whose callback captures `this` and would otherwise run on a
    // destroyed object. This uses m_clock, so the clock must still exist at this point.
    ~ThemeBridge() override;

    // The swatch getters all go through shown(), which runs the lambda on the new themes and,
    // during a fade, on the old ones too; the lambda must therefore read from `c` and `a` and not
    // from the members, or both ends of the blend would be the same. This colour is also one of
    // the grounds in readableOnLightGrounds(), so a new beige can change the readable text colours
    // of the other swatches as well.
    QColor kinuBeige() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.value.toQColor(); }); }
    // A shade is looked up by its number in the swatch, while the getter without a number takes
    // the swatch's own `value`. The two are separate entries, so shade 500 need not equal the main
    // value.
    QColor kinuBeige50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(50).toQColor(); }); }
    QColor kinuBeige100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(100).toQColor(); }); }
    QColor kinuBeige200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(200).toQColor(); }); }
    QColor kinuBeige300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(300).toQColor(); }); }
    QColor kinuBeige400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(400).toQColor(); }); }
    QColor kinuBeige500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(500).toQColor(); }); }
    QColor kinuBeige600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(600).toQColor(); }); }
    QColor kinuBeige700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(700).toQColor(); }); }
    QColor kinuBeige800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(800).toQColor(); }); }
    QColor kinuBeige900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBeige.shade(900).toQColor(); }); }
    // The main value is also the base of kinuNavyTint(), which puts its own opacity in place of
    // the one held here.
    QColor kinuNavy() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.value.toQColor(); }); }
    QColor kinuNavy50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(50).toQColor(); }); }
    QColor kinuNavy100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(100).toQColor(); }); }
    QColor kinuNavy200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(200).toQColor(); }); }
    QColor kinuNavy300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(300).toQColor(); }); }
    QColor kinuNavy400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(400).toQColor(); }); }
    QColor kinuNavy500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(500).toQColor(); }); }
    QColor kinuNavy600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(600).toQColor(); }); }
    QColor kinuNavy700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(700).toQColor(); }); }
    QColor kinuNavy800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(800).toQColor(); }); }
    QColor kinuNavy900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuNavy.shade(900).toQColor(); }); }
    QColor kinuBlack() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.value.toQColor(); }); }
    QColor kinuBlack50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(50).toQColor(); }); }
    QColor kinuBlack100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(100).toQColor(); }); }
    QColor kinuBlack200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(200).toQColor(); }); }
    QColor kinuBlack300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(300).toQColor(); }); }
    QColor kinuBlack400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(400).toQColor(); }); }
    QColor kinuBlack500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(500).toQColor(); }); }
    QColor kinuBlack600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(600).toQColor(); }); }
    QColor kinuBlack700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(700).toQColor(); }); }
    QColor kinuBlack800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(800).toQColor(); }); }
    QColor kinuBlack900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.kinuBlack.shade(900).toQColor(); }); }
    // The main value feeds both prescriptionsTint() and prescriptionsText(), so those two follow
    // its fade without any state of their own.
    QColor prescriptions() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.value.toQColor(); }); }
    QColor prescriptions50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(50).toQColor(); }); }
    QColor prescriptions100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(100).toQColor(); }); }
    QColor prescriptions200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(200).toQColor(); }); }
    QColor prescriptions300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(300).toQColor(); }); }
    QColor prescriptions400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(400).toQColor(); }); }
    QColor prescriptions500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(500).toQColor(); }); }
    QColor prescriptions600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(600).toQColor(); }); }
    QColor prescriptions700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(700).toQColor(); }); }
    QColor prescriptions800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(800).toQColor(); }); }
    QColor prescriptions900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.prescriptions.shade(900).toQColor(); }); }
    // Read by assessmentsTint() and assessmentsText() as well, in whatever state of the fade it is
    // at that moment.
    QColor assessments() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.value.toQColor(); }); }
    QColor assessments50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(50).toQColor(); }); }
    QColor assessments100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(100).toQColor(); }); }
    QColor assessments200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(200).toQColor(); }); }
    QColor assessments300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(300).toQColor(); }); }
    QColor assessments400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(400).toQColor(); }); }
    QColor assessments500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(500).toQColor(); }); }
    QColor assessments600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(600).toQColor(); }); }
    QColor assessments700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(700).toQColor(); }); }
    QColor assessments800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(800).toQColor(); }); }
    QColor assessments900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.assessments.shade(900).toQColor(); }); }
    // Also the source of sessionBuilderTint() and sessionBuilderText(); the numbered shades below
    // feed nothing else in this class.
    QColor sessionBuilder() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.value.toQColor(); }); }
    QColor sessionBuilder50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(50).toQColor(); }); }
    QColor sessionBuilder100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(100).toQColor(); }); }
    QColor sessionBuilder200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(200).toQColor(); }); }
    QColor sessionBuilder300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(300).toQColor(); }); }
    QColor sessionBuilder400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(400).toQColor(); }); }
    QColor sessionBuilder500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(500).toQColor(); }); }
    QColor sessionBuilder600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(600).toQColor(); }); }
    QColor sessionBuilder700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(700).toQColor(); }); }
    QColor sessionBuilder800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(800).toQColor(); }); }
    QColor sessionBuilder900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.sessionBuilder.shade(900).toQColor(); }); }
    QColor iconsColor() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.value.toQColor(); }); }
    QColor iconsColor50() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(50).toQColor(); }); }
    QColor iconsColor100() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(100).toQColor(); }); }
    QColor iconsColor200() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(200).toQColor(); }); }
    QColor iconsColor300() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(300).toQColor(); }); }
    QColor iconsColor400() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(400).toQColor(); }); }
    QColor iconsColor500() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(500).toQColor(); }); }
    QColor iconsColor600() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(600).toQColor(); }); }
    QColor iconsColor700() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(700).toQColor(); }); }
    QColor iconsColor800() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(800).toQColor(); }); }
    QColor iconsColor900() const { return shown([](const ColorTheme &c, const AppTheme &a) { return c.iconsColor.shade(900).toQColor(); }); }
    // Read straight from the target, so the switch flips with the first changed() of a transition
    // and is not held back until the fade ends. shadow() reads the same flag, which keeps the two
    // in step.
    bool hideDropShadow() const { return m_colors.hideDropShadow; }
    // The radii come from fixed constants and not from a theme, which is why their properties are
    // CONSTANT and need no notify signal.
    int smallBorderRadius() const { return kSmallBorderRadiusCircular; }
    int mediumBorderRadius() const { return kMediumBorderRadiusCircular; }
    int bigBorderRadius() const { return kBigBorderRadiusCircular; }
    // The `kinu::` qualifier is needed: inside the class the plain name finds this getter and
    // hides the constant of the namespace.
    QColor dividerColor() const { return ArgbColor::fromArgb(kinu::dividerColor).toQColor(); }
    // Each shadow getter only picks the kind and leaves the rest to shadow(), which builds a fresh
    // map on every read. They notify through changed() because the result depends on
    // hideDropShadow.
    QVariantMap cardShadow() const { return shadow(ShadowKind::Card); }
    QVariantMap lightCardShadow() const { return shadow(ShadowKind::LightCard); }
    QVariantMap openTileShadow() const { return shadow(ShadowKind::OpenTile); }
    QVariantMap roundButtonShadow() const { return shadow(ShadowKind::RoundButton); }
    QVariantMap optionButtonShadow() const { return shadow(ShadowKind::OptionButton); }
    QVariantMap footerShadow() const { return shadow(ShadowKind::Footer); }
    QVariantMap textShadow() const { return shadow(ShadowKind::Text); }
    // The text styles are taken from m_app, the target, and skip shown(): a family or weight has
    // no value halfway, so a new font is there in full from the first changed(). fontOf() builds a
    // new QFont for each read, including the reads that the ticks of a colour fade cause.
    QFont displayLarge() const { return fontOf(m_app.textTheme.displayLarge); }
    QFont displayMedium() const { return fontOf(m_app.textTheme.displayMedium); }
    QFont displaySmall() const { return fontOf(m_app.textTheme.displaySmall); }
    QFont headlineLarge() const { return fontOf(m_app.textTheme.headlineLarge); }
    QFont headlineMedium() const { return fontOf(m_app.textTheme.headlineMedium); }
    QFont headlineSmall() const { return fontOf(m_app.textTheme.headlineSmall); }
    QFont titleLarge() const { return fontOf(m_app.textTheme.titleLarge); }
    QFont titleMedium() const { return fontOf(m_app.textTheme.titleMedium); }
    QFont titleSmall() const { return fontOf(m_app.textTheme.titleSmall); }
    QFont bodyLarge() const { return fontOf(m_app.textTheme.bodyLarge); }
    QFont bodyMedium() const { return fontOf(m_app.textTheme.bodyMedium); }
    QFont bodySmall() const { return fontOf(m_app.textTheme.bodySmall); }
    QFont labelLarge() const { return fontOf(m_app.textTheme.labelLarge); }
    QFont labelMedium() const { return fontOf(m_app.textTheme.labelMedium); }
    QFont labelSmall() const { return fontOf(m_app.textTheme.labelSmall); }
    // The colours of the application theme fade the same way as the swatches, but the lambda reads
    // the second argument, so their old end comes from m_fromApp.
    QColor bodyColor() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.bodyColor.toQColor(); }); }
    QColor displayColor() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.displayColor.toQColor(); }); }
    QColor primaryColor() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.primaryColor.toQColor(); }); }
    // Builds the map from m_app alone and not through shown(), so its entries hold the target's
    // colours from the first changed() on, while primaryColor() is still on its way. The keys are
    // the names QML uses to read the entries, so renaming one breaks its readers without a compile
    // error.
    QVariantMap colorScheme() const;
    QColor pageBackground() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.pageBackground.toQColor(); }); }
    QColor appBarBackground() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.appBar.backgroundColor.toQColor(); }); }
    QColor appBarForeground() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.appBar.foregroundColor.toQColor(); }); }
    // A switch, so it is read from the target and changes at once, as do the button sizes below.
    bool appBarCenterTitle() const { return m_app.appBar.centerTitle; }
    QFont appBarTitleFont() const { return fontOf(m_app.appBar.titleStyle); }
    // The shared button measures come from the raised button's style; the outlined button adds
    // just its border width and border colour further down.
    qreal buttonWidth() const { return m_app.raisedButton.width; }
    qreal buttonHeight() const { return m_app.raisedButton.height; }
    qreal buttonRadius() const { return m_app.raisedButton.cornerRadius; }
    qreal raisedButtonElevation() const { return m_app.raisedButton.elevation; }
    // Falls back to labelLarge when the host sets no text style for the button. The fallback is
    // for the style as a whole: a style that is set but lacks a family or size does not borrow
    // these from labelLarge, but gets them from the application font in fontOf().
    QFont buttonFont() const { return fontOf(m_app.raisedButton.textStyle.value_or(m_app.textTheme.labelLarge)); }
    qreal outlinedButtonBorderWidth() const { return m_app.outlinedButton.borderWidth; }
    // The fallback to the primary colour sits inside the lambda, so each end of the fade resolves
    // it for its own theme. If the old theme has no border colour and the new one sets it, the
    // border fades from the old primary colour to the new border colour.
    QColor outlinedButtonBorderColor() const { return shown([](const ColorTheme &c, const AppTheme &a) { return a.outlinedButton.borderColor.value_or(a.primaryColor).toQColor(); }); }

    // The tints start from the colour as shown now, so they fade along with it. The opacity
    // replaces the alpha and does not multiply it: a swatch with alpha 0.5 gives a tint at 0.1,
    // not 0.05.
    QColor assessmentsTint() const { return withOpacity(assessments(), 0.1); }
    // The two beige tints differ in opacity only, 0.5 here and 0.7 in the next one, and both drop
    // the alpha of the swatch itself.
    QColor kinuBeigeHalfTint() const { return withOpacity(kinuBeige(), 0.5); }
    QColor kinuBeigeTint() const { return withOpacity(kinuBeige(), 0.7); }
    QColor kinuNavyTint() const { return withOpacity(kinuNavy(), 0.1); }
    QColor sessionBuilderTint() const { return withOpacity(sessionBuilder(), 0.1); }
    QColor prescriptionsTint() const { return withOpacity(prescriptions(), 0.1); }
    // The red is a literal and not part of a theme, so the tint stays the same for the bridge's
    // whole life. errorText() repeats the literal, so a change of the red has to be made in both
    // places.
    QColor errorTint() const { return withOpacity(QColor(0xF0, 0x54, 0x49), 0.1); }
    // Contrast is worked out on the blended colour at every read and is not blended between two
    // readable colours. The text colour is thus fitted to what is on screen at each step of the
    // fade, at the price of three contrast passes for each read.
    QColor assessmentsText() const { return readableOnLightGrounds(assessments()); }
    QColor prescriptionsText() const { return readableOnLightGrounds(prescriptions()); }
    QColor sessionBuilderText() const { return readableOnLightGrounds(sessionBuilder()); }
    QColor errorText() const { return readableOnLightGrounds(QColor(0xF0, 0x54, 0x49)); }
    // `color` with its opacity replaced.
    Q_INVOKABLE static QColor withOpacity(QColor color, qreal opacity);
    // The width of a box drawn at a fixed width (a 350-wide button, a 345-wide dialog) in `room` (the window's or
    // the page's width): its own width where that leaves `margin` on each side, else the room less the margins;
    // its own width while the room is still 0 (not laid out yet).
    // Every fixed-width box takes its width from here, so each one fits the smallest phone the same way.
    Q_INVOKABLE static qreal fittedWidth(qreal width, qreal room, qreal margin = kPageMargin);
    // `colour` as a text on `background` (white unless given), or as the fill under a white label: itself where
    // it stands out enough, else darkened just until it does (text_contrast.h). Every coloured text and every
    // coloured fill under a label takes its colour from here, so the host's light colours stay readable.
    Q_INVOKABLE static QColor readable(QColor colour, QColor background);
    // A call with one argument lands here and is passed on with white as the ground, so both forms
    // share one rule for contrast.
    Q_INVOKABLE static QColor readable(QColor colour) { return readable(colour, Qt::white); }
    // The page's side margin, the least room a fitted box leaves on each side.
    static constexpr qreal kPageMargin = 16;
    // QML can't see a static constexpr member, so the margin is offered as a property too. With
    // it, fittedWidth() gives a 350-wide box in a room of 360 a width of 360 - 2 * 16 = 328, and
    // in a room of 400 its full 350, since 368 is free. In a room of 20 the sum is -12, which is
    // clamped to 0 so that no box gets a negative width.
    Q_PROPERTY(qreal pageMargin READ pageMargin CONSTANT)
    qreal pageMargin() const { return kPageMargin; }

    // The window's class (window_layout.h), from the size of the window the module shows in, which its root sets.
    // Screens read the class and never compare sizes with breakpoints of their own.
    Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY windowClassChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY windowClassChanged)
    // The widest the content column may be: kColumnWidth in an expanded window, unbounded (Infinity) otherwise.
    Q_PROPERTY(qreal maxContentWidth READ maxContentWidth NOTIFY windowClassChanged)
    Q_PROPERTY(qreal designWidth READ designWidth CONSTANT)
    QSizeF windowSize() const { return m_windowSize; }
    // A fixed constant of the window layout that does not follow the current window size, hence
    // CONSTANT.
    qreal designWidth() const { return WindowLayout::kDesignWidth; }
    // Does nothing when the size is equal to the stored one, so repeated writes cause no signals.
    // Otherwise it stores the size and emits windowSizeChanged() first, and only then derives the
    // class; a handler of that signal still reads the previous class. windowClassChanged() follows
    // only if the class differs, so resizing within one class does not re-evaluate the bindings on
    // compact, expanded and maxContentWidth.
    void setWindowSize(QSizeF size);
    // For C++ callers; it is not a property, and QML gets the class through compact and expanded.
    WindowClass windowClass() const { return m_windowClass; }
    // Not the opposite of expanded(): a Regular window answers false to both, so a layout that
    // needs all cases has to test both.
    bool compact() const { return m_windowClass == WindowClass::Compact; }
    bool expanded() const { return m_windowClass == WindowClass::Expanded; }
    // Infinity works as "no limit" in a minimum: the smaller of the available width and Infinity
    // is the available width, so callers need no special case for windows that are not expanded.
    qreal maxContentWidth() const;

    // The factory the QML engine calls for the singleton; the object gets no parent here, and the
    // engine owns it. The container must be attached to the engine before QML first uses Theme, as
    // containerOf() looks it up there. A KinuException from the lookup or the constructor is
    // logged and becomes a null result, so that it does not pass through the engine's code;
    // exceptions of other types are not caught.
    static ThemeBridge *create(QQmlEngine *engine, QJSEngine *);

    // How long a change of the host's colours takes to show, linearly, on the module's clock.
    static constexpr Millis kTransition{200};

signals:
    // Emitted twice when a transition starts, once by startTransition() and once by its direct
    // call of step(), and then once for each tick. It covers the whole theme, so even a pure
    // colour fade makes the bindings on fonts and sizes read their values again.
    void changed();
    // Comes before windowClassChanged() when one resize causes both.
    void windowSizeChanged();
    // Emitted after m_windowClass is updated, so a handler reads the new class.
    void windowClassChanged();

private:
    // A colour of the theme as shown now: during a transition, between the colour before the change and after.
    template<class ColourOf>
    QColor shown(ColourOf colourOf) const
    {
        // The colour after the change is needed in either case: it is the result at rest and the
        // far end of the blend during a fade.
        const QColor to = colourOf(m_colors, m_app);
        // At rest the target is returned as it is, which spares the second lookup and keeps the
        // colour free of rounding from the blend. The old end is taken from the pair m_fromColors
        // and m_fromApp, so both must be set before m_progress drops below 1.
        return m_progress >= 1.0 ? to : blend(colourOf(m_fromColors, m_fromApp), to, m_progress);
    }
    // Mixes each channel on its own, alpha included, as from + (to - from) * progress. A channel
    // going from 0.2 to 0.6 is at 0.3 when progress is 0.25, which is 50 ms into the 200 ms.
    // Progress 0 gives `from` and 1 gives `to`; values outside that range are not clamped here, as
    // step() caps them at 1.
    static QColor blend(const QColor &from, const QColor &to, qreal progress);
    // Callers set the old and new states first, because the changed() in here makes bindings read
    // them at once. A tick left from an earlier transition is cancelled before anything else;
    // without that two chains of ticks would run side by side. The call of step() at the end then
    // schedules the first tick.
    void startTransition();
    // Clears m_tick first, since the timer that led here has fired and must not be cancelled
    // later. Progress comes from the time elapsed and not from a count of ticks, so a late tick
    // skips ahead and does not lengthen the fade. With punctual timers the ticks come every 16 ms
    // up to 192, where the remaining 8 ms are the smaller value, and the last one lands on 200.
    // There progress is 1 and nothing more is scheduled.
    void step();

    // Resolves the kind with the hide flag of the target state, so a change of the flag shows at
    // once and shadow colours do not fade. The result is a map because QML reads the parts by key.
    QVariantMap shadow(ShadowKind kind) const;
    // Runs the colour through three grounds in turn, each pass starting from the result of the one
    // before. The second ground is the tint of the colour passed in, not of the darkened one,
    // because that is the tint the getters above hand out. It reads the beige as shown now and so
    // can't be static like readable().
    QColor readableOnLightGrounds(const QColor &colour) const;
    // A text style as a font: an unset family or size falls back to the application font's.
    static QFont fontOf(const TextStyle &style);

    // Supplies both the time and the timers of the fade, so elapsed time and ticks run on the same
    // clock. It is not owned.
    Clock &m_clock;
    // Starts as an invalid size of -1 by -1, so even a first write of 0 by 0 counts as a change.
    QSizeF m_windowSize;
    // Holds until the first size arrives. If that size is in the Regular class too,
    // windowClassChanged() is not emitted, and bindings already have the right value.
    WindowClass m_windowClass = WindowClass::Regular;
    // The target of the fade, or simply the current state when none runs. Settings that do not
    // fade are read from here and from m_app.
    ColorTheme m_colors;
    AppTheme m_app;
    // Has to stay below m_colors and m_app: members are initialised in the order of declaration,
    // and this one and the next are copied from those two.
    ColorTheme m_fromColors;
    // When no transition runs, a change of one holder sets the "from" state of the other to its
    // current value. The part that did not change then blends from itself to itself and stands
    // still.
    AppTheme m_fromApp;
    // Runs from 0 to 1, and 1 means at rest. The listeners test it too, to tell the first change
    // of a pair from a second one that arrives during the fade.
    qreal m_progress = 1.0;
    // A reading of m_clock, so it may be compared only with that clock. It has a meaning only
    // after a first transition has started; until then m_progress of 1 keeps it from mattering.
    Millis m_transitionStart{0};
    // Holds a value only while a tick is scheduled, which is what tells startTransition() and the
    // destructor whether there is anything to cancel.
    std::optional<Clock::TimerId> m_tick;
    // Kept as the last members because destruction runs in reverse order: the subscriptions go
    // first, while the states that their callbacks write to still exist.
    Subscription m_colorsSubscription;
    Subscription m_appSubscription;
};

} // namespace kinu
