#include "color_conversion.h"

#include <cstdlib>

namespace kinu {

namespace {

// round(n / 1000) with halves away from zero, in integers so that 31.5 is exactly 31.5.
int roundPerMille(int n)
{
    const int magnitude = (std::abs(n) + 500) / 1000;
    return n < 0 ? -magnitude : magnitude;
}

// The channel v moved by d per mille: towards 255 when d >= 0, towards 0 otherwise.
int shiftChannel(int v, int dPerMille)
{
    return dPerMille >= 0 ? v + roundPerMille((255 - v) * dPerMille) : v + roundPerMille(v * dPerMille);
}

} // namespace

MaterialColor ColorConversion::toMaterialColor(ArgbColor color)
{
    MaterialColor swatch;
    swatch.value = color;
    swatch.shades.reserve(qsizetype(MaterialColor::shadeKeys.size()));
    // A shade's key is its strength in thousandths, so d = 0.5 - s is 500 - key per mille.
    for (const int key : MaterialColor::shadeKeys) {
        const int d = 500 - key;
        swatch.shades.append(ArgbColor{255, shiftChannel(color.red, d), shiftChannel(color.green, d), shiftChannel(color.blue, d)});
    }
    return swatch;
}

} // namespace kinu
