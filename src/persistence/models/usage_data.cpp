#include "usage_data.h"

namespace kinu {

QString UsageData::toJsonText() const
{
    // QJsonObject sorts its keys; the host receives them in field order, so the text is written here.
    QStringList parts;
    std::apply([&](const auto &...field) {
        ((parts << QStringLiteral("\"%1\":%2").arg(QLatin1String(field.jsonKey)).arg(this->*(field.member))), ...);
    }, fields());
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace kinu
