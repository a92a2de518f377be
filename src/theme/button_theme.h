#pragma once

#include "argb_color.h"
#include "text_style.h"

namespace kinu {

// The look of one kind of button (raised, outlined, text): a fixed size, a rounded-rectangle shape and, for the
// outlined kind, a border drawn inside the shape's edge.
struct ButtonTheme {
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    double elevation = 0;
    std::optional<TextStyle> textStyle; // absent: the button's own default label style
    double borderWidth = 0;             // 0: no border
    std::optional<ArgbColor> borderColor;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(
            required("width", "width", &ButtonTheme::width), required("height", "height", &ButtonTheme::height),
            required("cornerRadius", "corner_radius", &ButtonTheme::cornerRadius),
            required("elevation", "elevation", &ButtonTheme::elevation), optional("textStyle", "text_style", &ButtonTheme::textStyle),
            required("borderWidth", "border_width", &ButtonTheme::borderWidth),
            optional("borderColor", "border_color", &ButtonTheme::borderColor));
        return f;
    }
    KINU_RECORD(ButtonTheme)
};

} // namespace kinu
