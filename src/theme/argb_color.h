#pragma once

#include "record.h"

#include <QColor>

namespace kinu {

// A colour as four 8-bit channels. Kept as a record (rather than QColor) so that themes compare, hash and print
// through the record machinery.
struct ArgbColor {
    int alpha = 0;
    int red = 0;
    int green = 0;
    int blue = 0;

    static constexpr ArgbColor fromArgb(quint32 argb)
    {
        return ArgbColor{int((argb >> 24) & 0xFF), int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    }
    constexpr quint32 argb() const
    {
        return (quint32(alpha & 0xFF) << 24) | (quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(blue & 0xFF);
    }
    QColor toQColor() const { return QColor(red, green, blue, alpha); }
    // "#AARRGGBB", the form HexColor::fromHex reads back.
    QString toHex() const { return QStringLiteral("#%1").arg(argb(), 8, 16, QLatin1Char('0')).toUpper(); }

    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("alpha", "alpha", &ArgbColor::alpha), required("red", "red", &ArgbColor::red),
                                              required("green", "green", &ArgbColor::green), required("blue", "blue", &ArgbColor::blue));
        return f;
    }
    KINU_RECORD(ArgbColor)
};

} // namespace kinu
