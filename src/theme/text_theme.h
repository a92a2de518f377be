/*
 * Describes the host-settable text styles as a table that ties each member to its host key, its
 * codec and its default. Reading goes through that table: a key the host leaves out takes the
 * default, and a given one goes to the codec, which decodes a complete style.
 */
#pragma once

#include "text_style.h"

namespace kinu {

// Reads one entry of the host's "text_styles" map through getTextStyle, naming the entry when it fails.
struct HostTextStyleCodec {
    // A partial entry is not merged with the default: {"size": 20} for "display_large" gives size
    // 20, weight 400 and no family, not Montserrat at 800.
    static TextStyle read(const QJsonValue &value, const DecodeContext &ctx);
    static QJsonValue write(const TextStyle &style) { return style.toJson(); }
};

// The fifteen named text styles. fromJson reads the host's "text_styles" map: an absent or null entry keeps the
// default (Montserrat at the size and weight below); a present one replaces the default as a whole.
struct TextTheme {
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle displaySmall;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle headlineSmall;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle labelMedium;
    TextStyle labelSmall;

    // An empty map leaves every key absent, so each style comes from the table in fields() and the
    // defaults are written down only once.
    static TextTheme defaults() { return fromJson(QJsonObject()); }

    // The table is built on the first call and then shared by reference.
    static const auto &fields()
    {
        // Takes size before weight, the reverse of TextStyle's member order: montserrat(45, 800)
        // gives weight 800 and size 45.0.
        static const auto montserrat = [](int size, int weight) {
            return TextStyle{QStringLiteral("Montserrat"), weight, double(size)};
        };
        // A new style needs a row here as well as a member, or it would have no host key and no
        // default.
        static const auto f = std::make_tuple(
            withDefault<HostTextStyleCodec>("displayLarge", "display_large", &TextTheme::displayLarge, montserrat(45, 800)),
            withDefault<HostTextStyleCodec>("displayMedium", "display_medium", &TextTheme::displayMedium, montserrat(42, 700)),
            withDefault<HostTextStyleCodec>("displaySmall", "display_small", &TextTheme::displaySmall, montserrat(36, 700)),
            withDefault<HostTextStyleCodec>("headlineLarge", "headline_large", &TextTheme::headlineLarge, montserrat(28, 800)),
            withDefault<HostTextStyleCodec>("headlineMedium", "headline_medium", &TextTheme::headlineMedium, montserrat(24, 800)),
            withDefault<HostTextStyleCodec>("headlineSmall", "headline_small", &TextTheme::headlineSmall, montserrat(18, 700)),
            withDefault<HostTextStyleCodec>("titleLarge", "title_large", &TextTheme::titleLarge, montserrat(16, 700)),
            withDefault<HostTextStyleCodec>("titleMedium", "title_medium", &TextTheme::titleMedium, montserrat(16, 600)),
            withDefault<HostTextStyleCodec>("titleSmall", "title_small", &TextTheme::titleSmall, montserrat(14, 800)),
            withDefault<HostTextStyleCodec>("bodyLarge", "body_large", &TextTheme::bodyLarge, montserrat(14, 400)),
            withDefault<HostTextStyleCodec>("bodyMedium", "body_medium", &TextTheme::bodyMedium, montserrat(12, 400)),
            withDefault<HostTextStyleCodec>("bodySmall", "body_small", &TextTheme::bodySmall, montserrat(10, 400)),
            withDefault<HostTextStyleCodec>("labelLarge", "label_large", &TextTheme::labelLarge, montserrat(12, 600)),
            withDefault<HostTextStyleCodec>("labelMedium", "label_medium", &TextTheme::labelMedium, montserrat(12, 400)),
            withDefault<HostTextStyleCodec>("labelSmall", "label_small", &TextTheme::labelSmall, montserrat(11, 600)));
        return f;
    }
    // Supplies the fromJson that defaults() calls.
    KINU_RECORD(TextTheme)
};

} // namespace kinu
