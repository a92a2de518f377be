#pragma once

#include <algorithm>
#include <ranges>

namespace kinu {

// Whether at least one element of a is also in b (compared with ==).
template<std::ranges::input_range A, std::ranges::input_range B>
bool elementsAppearInBothList(const A &a, const B &b)
{
    return std::ranges::any_of(a, [&b](const auto &element) { return std::ranges::find(b, element) != std::ranges::end(b); });
}

} // namespace kinu
