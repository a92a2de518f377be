/*
 * Describes the look of an app bar as a record of plain values. A new member must also be listed
 * in fields(), because the record machinery sees only what that tuple names.
 */
#pragma once

#include "argb_color.h"
#include "text_style.h"

namespace kinu {

struct AppBarTheme {
    bool centerTitle = true;
    ArgbColor backgroundColor;
    ArgbColor foregroundColor; // the title's and the icons' colour
    TextStyle titleStyle;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(
            required("centerTitle", "center_title", &AppBarTheme::centerTitle),
            required("backgroundColor", "background_color", &AppBarTheme::backgroundColor),
            required("foregroundColor", "foreground_color", &AppBarTheme::foregroundColor),
            required("titleStyle", "title_style", &AppBarTheme::titleStyle));
        return f;
    }
    KINU_RECORD(AppBarTheme)
};

} // namespace kinu
