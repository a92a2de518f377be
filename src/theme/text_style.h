#pragma once

#include "record.h"

namespace kinu {

// "weight": an integer; one of 100, 200, ..., 900 is kept, any other integer becomes 400.
struct FontWeightCodec {
    static int read(const QJsonValue &value, const DecodeContext &ctx);
    static QJsonValue write(int weight) { return weight; }
};

// "size": must be an integer (14.5 is refused) from 1 to 1000, kept as a real number. Sizes outside that range
// cannot be drawn and would overflow the rounding to whole pixels.
struct WholeFontSizeCodec {
    static constexpr qint64 kMinFontSize = 1;
    static constexpr qint64 kMaxFontSize = 1000;
    static std::optional<double> read(const QJsonValue &value, const DecodeContext &ctx);
    static QJsonValue write(const std::optional<double> &size) { return size ? QJsonValue(*size) : QJsonValue(); }
};

// A text style with only the properties a host can set. An absent family or size is inherited from the
// application's default font.
struct TextStyle {
    std::optional<QString> fontFamily;
    int weight = 400;
    std::optional<double> size;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(optional("fontFamily", "font", &TextStyle::fontFamily),
                                              withDefault<FontWeightCodec>("weight", "weight", &TextStyle::weight, 400),
                                              optional<WholeFontSizeCodec>("size", "size", &TextStyle::size));
        return f;
    }
    KINU_RECORD(TextStyle)
};

// The style a host map describes ({"font": text, "weight": integer, "size": integer}, each optional).
// Throws KinuException naming the key when a value has the wrong type.
TextStyle getTextStyle(const QJsonObject &map);

} // namespace kinu
