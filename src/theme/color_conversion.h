#pragma once

#include "material_color.h"

namespace kinu {

struct ColorConversion {
    // The swatch of a colour: for the shade of strength s (0.05, 0.1, ..., 0.9) each channel moves by
    // d = 0.5 - s towards white (d >= 0) or black (d < 0), rounded half away from zero; shades are opaque.
    static MaterialColor toMaterialColor(ArgbColor color);
};

} // namespace kinu
