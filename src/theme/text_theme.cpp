/*
 * Checks that a text style entry is an object, then decodes it, passing any failure on to the
 * context.
 */
#include "text_theme.h"

namespace kinu {

TextStyle HostTextStyleCodec::read(const QJsonValue &value, const DecodeContext &ctx)
{
    if (!value.isObject())
        ctx.wrongType("an object", value);
    try {
        return getTextStyle(value.toObject());
    } catch (const KinuException &e) {
        ctx.fail(QStringLiteral("is not usable: ") + e.message());
    }
}

} // namespace kinu
