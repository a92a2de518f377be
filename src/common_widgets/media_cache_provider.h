#pragma once

#include "api_client.h"
#include "container.h"
#include "media_cache.h"

#include <memory>

namespace kinu {

// The module's one media cache (downloaded videos and images), in the platform's cache folder, downloading over
// the module's one network manager, timed on the module's clock, with the default transfer limits. Kept for the
// module's life so transfers in flight finish and are shared.
inline const Provider<std::shared_ptr<MediaCache>> mediaCacheProvider("mediaCacheProvider", Lifetime::KeepAlive, [](Ref &ref) {
    return std::make_shared<MediaCache>(ref.read(networkAccessManagerProvider), ref.clock());
});

} // namespace kinu
