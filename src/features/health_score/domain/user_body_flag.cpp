/*
 * Reads one number out of a JSON object, passing a value that is present to the integer codec
 * together with a context that names the key.
 */
#include "user_body_flag.h"

namespace kinu {

int movementHealthScoreFromJson(const QJsonObject &result)
{
    const QJsonValue v = result.value(QLatin1String(movementHealthScoreKey));
    if (v.isUndefined() || v.isNull())
        return 0;
    return JsonCodec<int>::read(v, DecodeContext{"MovementHealthScore", QLatin1String(movementHealthScoreKey)});
}

} // namespace kinu
