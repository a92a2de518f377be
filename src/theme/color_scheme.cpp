/*
 * Fills in a light colour scheme in which only the primary colour varies.
 */
#include "color_scheme.h"

namespace kinu {

ColorScheme ColorScheme::light(ArgbColor primary)
{
    const ArgbColor white = ArgbColor::fromArgb(0xFFFFFFFF);
    const ArgbColor black = ArgbColor::fromArgb(0xFF000000);
    // The values follow the member order of ColorScheme. Swapping two colours would still compile.
    return ColorScheme{
        QStringLiteral("light"),
        primary,
        white,
        ArgbColor::fromArgb(0xFF03DAC6),
        black,
        ArgbColor::fromArgb(0xFFB00020),
        white,
        white,
        black,
        white,
        black,
        ArgbColor::fromArgb(0xFF3700B3),
        ArgbColor::fromArgb(0xFF018786),
    };
}

} // namespace kinu
