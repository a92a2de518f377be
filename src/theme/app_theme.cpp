/*
 * Derives the application's whole look from the host's choices and the two themes, using nothing
 * but the arguments and fixed sizes. The three button kinds start from the same size and corner
 * radius and then differ in elevation, border and text style.
 */
#include "app_theme.h"

#include "style_constants.h"

namespace kinu {

namespace {

constexpr double kButtonWidth = 300;
constexpr double kButtonHeight = 50;
constexpr double kRaisedButtonElevation = 6;

ButtonTheme fixedSizeButton()
{
    ButtonTheme button;
    button.width = kButtonWidth;
    button.height = kButtonHeight;
    button.cornerRadius = kBigBorderRadiusCircular;
    return button;
}

} // namespace

AppTheme AppTheme::build(ArgbColor primary, bool isAppBarTransparent, const QString &fontFamily, const TextTheme &textTheme,
                         const ColorTheme &colorTheme)
{
    const ArgbColor white = ArgbColor::fromArgb(0xFFFFFFFF);
    const ArgbColor transparent = ArgbColor::fromArgb(0x00000000);
    const ArgbColor appBarForeground = isAppBarTransparent ? primary : white;

    AppTheme theme;
    theme.primaryColor = primary;
    theme.colorScheme = ColorScheme::light(primary);
    theme.textTheme = textTheme;
    theme.bodyColor = colorTheme.kinuBlack.value;
    theme.displayColor = colorTheme.kinuBlack.value;

    theme.appBar.centerTitle = true;
    theme.appBar.backgroundColor = isAppBarTransparent ? transparent : primary;
    theme.appBar.foregroundColor = appBarForeground;
    // The font family is set on a copy, so the text theme's own labelMedium stays as delivered.
    theme.appBar.titleStyle = textTheme.labelMedium.copyWith(&TextStyle::fontFamily, fontFamily);

    theme.raisedButton = fixedSizeButton();
    // Only the raised button has a shadow to hide; the other two keep the default elevation of 0.
    theme.raisedButton.elevation = colorTheme.hideDropShadow ? 0 : kRaisedButtonElevation;
    theme.raisedButton.textStyle = textTheme.labelLarge;

    // No text style is set here, so this button uses its own default label style.
    theme.outlinedButton = fixedSizeButton();
    theme.outlinedButton.borderWidth = 1;
    theme.outlinedButton.borderColor = primary;

    theme.textButton = fixedSizeButton();
    theme.textButton.textStyle = textTheme.labelLarge;

    theme.pageBackground = white;
    return theme;
}

} // namespace kinu
