#include "icon_url.h"

#include <QUrlQuery>

namespace kinu {

QUrl IconUrl::tinted(const QString &assetPath, const QColor &color)
{
    if (assetPath.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QStringLiteral("icon"));
    url.setPath(QLatin1Char('/') + assetPath);
    QUrlQuery query;
    // HexArgb keeps a translucent tint translucent; '#' must be percent-encoded to stay in the query.
    query.addQueryItem(QStringLiteral("color"), QString::fromLatin1(QUrl::toPercentEncoding(color.name(QColor::HexArgb))));
    url.setQuery(query);
    return url;
}

} // namespace kinu
