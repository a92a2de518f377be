#pragma once

#include <QtGlobal>

#include <array>

namespace kinu {

// A drop shadow as the views draw it: colour (32-bit ARGB), offset, blur radius and spread.
struct BoxShadow {
    quint32 color = 0;
    double offsetX = 0;
    double offsetY = 0;
    double blur = 0;
    double spread = 0;
    constexpr bool operator==(const BoxShadow &) const = default;
};

enum class ShadowKind {
    Card,         // rounded containers, video controls, a closed expandable tile
    LightCard,    // directory cards, dashboard icon circles
    OpenTile,     // an open expandable tile
    RoundButton,  // circular icon buttons
    OptionButton, // rectangular option buttons, timeline dots
    Footer,       // the "Powered by" bar, casting upwards
    Text,         // headings and large numbers over a coloured background
};

inline constexpr std::array<ShadowKind, 7> allShadowKinds{ShadowKind::Card,        ShadowKind::LightCard,
                                                          ShadowKind::OpenTile,    ShadowKind::RoundButton,
                                                          ShadowKind::OptionButton, ShadowKind::Footer,
                                                          ShadowKind::Text};

inline constexpr quint32 kStandardShadowColor = 0x29000000;

// What a view draws instead of any shadow when the host hides drop shadows: black, no offset, no blur.
inline constexpr BoxShadow kNoShadow{0xFF000000, 0, 0, 0, 0};

struct StandardShadows {
    static constexpr BoxShadow card{kStandardShadowColor, 2, 3, 6, 0};
    static constexpr BoxShadow lightCard{kStandardShadowColor, 0, 3, 6, 0};
    static constexpr BoxShadow openTile{kStandardShadowColor, 4, 6, 12, 0};
    static constexpr BoxShadow roundButton{kStandardShadowColor, 0, 5, 10, 0};
    static constexpr BoxShadow optionButton{kStandardShadowColor, 0, 2, 4, 0};
    static constexpr BoxShadow footer{kStandardShadowColor, 0, -3, 6, 0};
    static constexpr BoxShadow text{kStandardShadowColor, 0, 1, 2, 0};

    static BoxShadow of(ShadowKind kind);
    // The shadow a view draws: the standard one, or kNoShadow when drop shadows are hidden.
    static BoxShadow resolve(ShadowKind kind, bool hideDropShadow) { return hideDropShadow ? kNoShadow : of(kind); }
    // The name the views use for a shadow ("card", "lightCard", ...).
    static const char *nameOf(ShadowKind kind);
};

} // namespace kinu
