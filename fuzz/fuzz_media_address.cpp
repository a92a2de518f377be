// The one reading of a media address, fed whatever text a backend's answer may hold.
//
// An address it accepts is an http or https address with a host, and reading that address's own text again gives
// the same address: what the cache stores under it is found again.
#include "media_address.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QUrl> address = kinu::mediaAddress(text);
    if (!address)
        return 0;
    if ((address->scheme() != QLatin1String("http") && address->scheme() != QLatin1String("https")) || address->host().isEmpty())
        std::abort();
    const std::optional<QUrl> again = kinu::mediaAddress(address->toString(QUrl::FullyEncoded));
    if (!again || *again != *address)
        std::abort();
    return 0;
}
