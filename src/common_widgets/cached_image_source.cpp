#include "cached_image_source.h"

#include "cached_image_provider.h"

namespace kinu {

QUrl CachedImageSource::sourceFor(const QString &url) const
{
    if (url.trimmed().isEmpty())
        return QUrl();
    return QUrl(QStringLiteral("image://cached/") + CachedImageProvider::idFor(url));
}

} // namespace kinu
