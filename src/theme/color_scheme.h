/*
 * Holds the toolkit's colours by role, as a record whose instances come from light(). Members,
 * fields() and the positional list in light() must be changed together.
 */
#pragma once

#include "argb_color.h"

namespace kinu {

struct ColorScheme {
    QString brightness; // "light": the module has no dark theme
    ArgbColor primary;
    // By the Material convention, an "on" colour is for text and icons drawn over the colour it
    // names.
    ArgbColor onPrimary;
    ArgbColor secondary;
    ArgbColor onSecondary;
    ArgbColor error;
    ArgbColor onError;
    ArgbColor background;
    ArgbColor onBackground;
    ArgbColor surface;
    ArgbColor onSurface;
    // Not derived from primary: light() gives both variants fixed values, whatever colour the host
    // chose.
    ArgbColor primaryVariant;
    ArgbColor secondaryVariant;

    // The toolkit's standard light scheme with its primary colour replaced.
    static ColorScheme light(ArgbColor primary);

    // The tuple is built once, at the first call, and then shared. Each entry is required, so a
    // scheme has no optional colours.
    static const auto &fields()
    {
        static const auto f = std::make_tuple(
            required("brightness", "brightness", &ColorScheme::brightness), required("primary", "primary", &ColorScheme::primary),
            required("onPrimary", "on_primary", &ColorScheme::onPrimary), required("secondary", "secondary", &ColorScheme::secondary),
            required("onSecondary", "on_secondary", &ColorScheme::onSecondary), required("error", "error", &ColorScheme::error),
            required("onError", "on_error", &ColorScheme::onError), required("background", "background", &ColorScheme::background),
            required("onBackground", "on_background", &ColorScheme::onBackground),
            required("surface", "surface", &ColorScheme::surface), required("onSurface", "on_surface", &ColorScheme::onSurface),
            required("primaryVariant", "primary_variant", &ColorScheme::primaryVariant),
            required("secondaryVariant", "secondary_variant", &ColorScheme::secondaryVariant));
        return f;
    }
    KINU_RECORD(ColorScheme)
};

} // namespace kinu
