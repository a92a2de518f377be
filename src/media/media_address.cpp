#include "media_address.h"

namespace kinu {

std::optional<QUrl> mediaAddress(const QString &text)
{
    const QUrl read(text.trimmed(), QUrl::TolerantMode);
    // Read once more from its encoded text, so that every spelling of one address gives equal QUrls: QUrl keeps a
    // "#" inside the fragment as it was typed, and compares it unequal to the same fragment read back as "%23".
    const QUrl url(read.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!read.isValid() || !url.isValid() || !web || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace kinu
