#pragma once

#include "argb_color.h"

namespace kinu {

struct HexColor {
    // Reads a host colour text: "#3E66B9" and "3E66B9" are opaque (alpha ff is put in front of six digits), eight
    // digits keep the alpha they spell ("#803E66B9"). Throws KinuException when the text is not hexadecimal or
    // spells more than 32 bits; its message quotes at most the first 64 characters of the text.
    static ArgbColor fromHex(const QString &text);
};

} // namespace kinu
