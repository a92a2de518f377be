/*
 * Converts between a host's hex text and a swatch, passing any KinuException from the parsing on
 * to the decode context.
 */
#include "color_theme.h"

#include "hex_color.h"

namespace kinu {

MaterialColor HostSwatchCodec::read(const QJsonValue &value, const DecodeContext &ctx)
{
    if (!value.isString())
        ctx.wrongType("a hex colour text", value);
    try {
        return ColorConversion::toMaterialColor(HexColor::fromHex(value.toString()));
    } catch (const KinuException &e) {
        // No return follows, so this call must not come back.
        ctx.fail(QStringLiteral("is not usable: ") + e.message());
    }
}

QJsonValue HostSwatchCodec::write(const MaterialColor &swatch)
{
    return swatch.value.toHex();
}

} // namespace kinu
