#pragma once

#include <QtGlobal>

namespace kinu {

// The module's own colours (32-bit ARGB), used for every colour the host leaves out.
struct DefaultColors {
    static constexpr quint32 kinuBeige = 0xFFF1EBE3;
    static constexpr quint32 kinuNavy = 0xFF172957;
    static constexpr quint32 kinuBlack = 0xFF4F4F4F;
    static constexpr quint32 prescriptions = 0xFF38BFA7;
    static constexpr quint32 assessments = 0xFF3E66B9;
    static constexpr quint32 sessionBuilder = 0xFFF58E65;
    // Icons follow the navy unless the host says otherwise.
    static constexpr quint32 iconsColor = kinuNavy;
};

} // namespace kinu
