/*
 * Looks a shade up by position: key 200 is at index 2 of shadeKeys, so shades[2] is returned.
 */
#include "material_color.h"

namespace kinu {

ArgbColor MaterialColor::shade(int key) const
{
    for (qsizetype i = 0; i < qsizetype(shadeKeys.size()); ++i) {
        if (shadeKeys[i] == key && i < shades.size())
            return shades.at(i);
    }
    throw KinuException(QStringLiteral("a swatch has no shade %1 (shades are 50, 100, 200, ..., 900)").arg(key));
}

} // namespace kinu
