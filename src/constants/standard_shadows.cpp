/*
 * Maps each shadow kind to its constant and to its name through two parallel switches, which must
 * both gain a case when a kind is added.
 */
#include "standard_shadows.h"

namespace kinu {

BoxShadow StandardShadows::of(ShadowKind kind)
{
    // Without a default case, compilers can warn about a kind left out.
    switch (kind) {
    case ShadowKind::Card: return card;
    case ShadowKind::LightCard: return lightCard;
    case ShadowKind::OpenTile: return openTile;
    case ShadowKind::RoundButton: return roundButton;
    case ShadowKind::OptionButton: return optionButton;
    case ShadowKind::Footer: return footer;
    case ShadowKind::Text: return text;
    }
    // Getting here with a value outside the enum is undefined behaviour in release builds.
    Q_UNREACHABLE();
    return card;
}

const char *StandardShadows::nameOf(ShadowKind kind)
{
    switch (kind) {
    case ShadowKind::Card: return "card";
    case ShadowKind::LightCard: return "lightCard";
    case ShadowKind::OpenTile: return "openTile";
    case ShadowKind::RoundButton: return "roundButton";
    case ShadowKind::OptionButton: return "optionButton";
    case ShadowKind::Footer: return "footer";
    case ShadowKind::Text: return "text";
    }
    Q_UNREACHABLE();
    return "card";
}

} // namespace kinu
