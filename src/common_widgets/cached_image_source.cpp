#include "cached_image_source.h"

#include "cached_image_provider.h"

namespace kinu {

QUrl CachedImageSource::sourceFor(const QString &url) const
{
    // Trimming serves this test only; an address with spaces around it is encoded as given.
    if (url.trimmed().isEmpty())
        return QUrl();
    return QUrl(QStringLiteral("image://cached/") + CachedImageProvider::idFor(url));
}

QUrl CachedImageSource::roundedSourceFor(const QString &url, qreal width, qreal height, qreal radius) const
{
    if (url.trimmed().isEmpty() || width <= 0 || height <= 0)
        return QUrl();
    return QUrl(QStringLiteral("image://cached/") + CachedImageProvider::roundedIdFor(url, QSizeF(width, height), radius));
}

} // namespace kinu
