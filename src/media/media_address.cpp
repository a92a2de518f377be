/*
 * Parses first and filters afterwards, so relative text such as "clip.mp4", which has no scheme,
 * gives nullopt.
 */
#include "media_address.h"

namespace kinu {

std::optional<QUrl> mediaAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace kinu
