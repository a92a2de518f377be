#pragma once

#include "app_bar_theme.h"
#include "button_theme.h"
#include "color_scheme.h"
#include "color_theme.h"
#include "text_theme.h"

namespace kinu {

// The application-wide look that the root component applies: the host's primary colour, the text theme,
// app bars and the three button kinds. The module is always light: no dark variant exists.
struct AppTheme {
    ArgbColor primaryColor;
    ColorScheme colorScheme;
    TextTheme textTheme;    // as delivered by the text theme holder
    ArgbColor bodyColor;    // colour of the body, title and label styles
    ArgbColor displayColor; // colour of the display and headline styles
    AppBarTheme appBar;
    ButtonTheme raisedButton;
    ButtonTheme outlinedButton;
    ButtonTheme textButton;
    ArgbColor pageBackground;

    // isAppBarTransparent: app bars show the page through and draw title and icons in the primary colour;
    // otherwise they are filled with the primary colour and draw in white.
    static AppTheme build(ArgbColor primary, bool isAppBarTransparent, const QString &fontFamily, const TextTheme &textTheme,
                          const ColorTheme &colorTheme);

    static const auto &fields()
    {
        static const auto f = std::make_tuple(
            required("primaryColor", "primary_color", &AppTheme::primaryColor),
            required("colorScheme", "color_scheme", &AppTheme::colorScheme),
            required("textTheme", "text_theme", &AppTheme::textTheme), required("bodyColor", "body_color", &AppTheme::bodyColor),
            required("displayColor", "display_color", &AppTheme::displayColor), required("appBar", "app_bar", &AppTheme::appBar),
            required("raisedButton", "raised_button", &AppTheme::raisedButton),
            required("outlinedButton", "outlined_button", &AppTheme::outlinedButton),
            required("textButton", "text_button", &AppTheme::textButton),
            required("pageBackground", "page_background", &AppTheme::pageBackground));
        return f;
    }
    KINU_RECORD(AppTheme)
};

} // namespace kinu
