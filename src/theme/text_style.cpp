/*
 * Decodes the host's text style values, refusing what is not a whole number before each codec
 * applies its own range.
 */
#include "text_style.h"

#include <cmath>

namespace kinu {

namespace {

// A JSON integer, refusing real numbers such as 14.5 and values beyond exact integers.
qint64 readWholeNumber(const QJsonValue &value, const DecodeContext &ctx)
{
    if (!value.isDouble())
        ctx.wrongType("an integer", value);
    const double d = value.toDouble();
    // Infinity and NaN fail here too, which keeps the cast below defined.
    if (d != std::trunc(d) || std::abs(d) > 9007199254740992.0)
        ctx.fail(QStringLiteral("must be an integer, got %1").arg(d));
    return qint64(d);
}

} // namespace

int FontWeightCodec::read(const QJsonValue &value, const DecodeContext &ctx)
{
    const qint64 weight = readWholeNumber(value, ctx);
    // 700 is kept, while 450, 0 and 1000 become 400 without an error.
    const bool isNamedWeight = weight >= 100 && weight <= 900 && weight % 100 == 0;
    return isNamedWeight ? int(weight) : 400;
}

std::optional<double> WholeFontSizeCodec::read(const QJsonValue &value, const DecodeContext &ctx)
{
    const qint64 size = readWholeNumber(value, ctx);
    // Unlike a weight, a size out of range is an error: 0 and 1001 both fail.
    if (size < kMinFontSize || size > kMaxFontSize)
        ctx.fail(QStringLiteral("must be from %1 to %2, got %3").arg(kMinFontSize).arg(kMaxFontSize).arg(size));
    return double(size);
}

TextStyle getTextStyle(const QJsonObject &map)
{
    return TextStyle::fromJson(map);
}

} // namespace kinu
