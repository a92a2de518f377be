#pragma once

#include "color_conversion.h"
#include "default_colors.h"

namespace kinu {

// Reads a host colour (a hex text) into its swatch; writes the swatch back as the main value's hex text.
struct HostSwatchCodec {
    static MaterialColor read(const QJsonValue &value, const DecodeContext &ctx);
    static QJsonValue write(const MaterialColor &swatch);
};

// The module's colours. fromJson reads the host's "colors" map: an absent or null key keeps the default swatch,
// a present one must be a hex text (the colours) or a boolean ("hide_drop_shadow").
struct ColorTheme {
    MaterialColor kinuBeige;
    MaterialColor kinuNavy;
    MaterialColor kinuBlack;
    MaterialColor prescriptions;
    MaterialColor assessments;
    MaterialColor sessionBuilder;
    MaterialColor iconsColor;
    bool hideDropShadow = false;

    // Every colour at its default, shadows shown.
    static ColorTheme defaults() { return fromJson(QJsonObject()); }

    static const auto &fields()
    {
        static const auto swatch = [](quint32 argb) { return ColorConversion::toMaterialColor(ArgbColor::fromArgb(argb)); };
        static const auto f = std::make_tuple(
            withDefault<HostSwatchCodec>("kinuBeige", "kinu_beige", &ColorTheme::kinuBeige, swatch(DefaultColors::kinuBeige)),
            withDefault<HostSwatchCodec>("kinuNavy", "kinu_navy", &ColorTheme::kinuNavy, swatch(DefaultColors::kinuNavy)),
            withDefault<HostSwatchCodec>("kinuBlack", "kinu_black", &ColorTheme::kinuBlack, swatch(DefaultColors::kinuBlack)),
            withDefault<HostSwatchCodec>("prescriptions", "prescriptions", &ColorTheme::prescriptions,
                                         swatch(DefaultColors::prescriptions)),
            withDefault<HostSwatchCodec>("assessments", "assessments", &ColorTheme::assessments, swatch(DefaultColors::assessments)),
            withDefault<HostSwatchCodec>("sessionBuilder", "session_builder", &ColorTheme::sessionBuilder,
                                         swatch(DefaultColors::sessionBuilder)),
            withDefault<HostSwatchCodec>("iconsColor", "icons_color", &ColorTheme::iconsColor, swatch(DefaultColors::iconsColor)),
            withDefault("hideDropShadow", "hide_drop_shadow", &ColorTheme::hideDropShadow, false));
        return f;
    }
    KINU_RECORD(ColorTheme)
};

} // namespace kinu
