#pragma once

#include "argb_color.h"

#include <array>

namespace kinu {

// A ten-step swatch: the main colour and its shades 50, 100, 200, ..., 900 (lighter below 500, darker above).
struct MaterialColor {
    static constexpr std::array<int, 10> shadeKeys{50, 100, 200, 300, 400, 500, 600, 700, 800, 900};

    ArgbColor value;          // the colour itself, alpha included
    QList<ArgbColor> shades;  // one per key of shadeKeys, in that order

    // The shade with the given key (50, 100, ..., 900); throws KinuException for any other key.
    ArgbColor shade(int key) const;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("value", "value", &MaterialColor::value),
                                              required("shades", "shades", &MaterialColor::shades));
        return f;
    }
    KINU_RECORD(MaterialColor)
};

} // namespace kinu
