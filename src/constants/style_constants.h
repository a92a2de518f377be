#pragma once

#include <QtGlobal>

namespace kinu {

// Corner radii, applied to all four corners.
inline constexpr int kSmallBorderRadiusCircular = 10;
inline constexpr int kMediumBorderRadiusCircular = 20;
inline constexpr int kBigBorderRadiusCircular = 50;

// 0xFFE0E0E0 at 50 % opacity (alpha 0.5 × 255 rounded).
inline constexpr quint32 dividerColor = 0x80E0E0E0;

} // namespace kinu
