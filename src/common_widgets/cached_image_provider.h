#pragma once

#include "container.h"
#include "media_cache.h"

#include <QQuickAsyncImageProvider>

#include <memory>

class QQmlEngine;

namespace kinu {

// "image://cached/<percent-encoded URL>": a network image through the media cache. A cached file is decoded
// straight away; otherwise the URL is downloaded into the cache first (shared with any other request for it).
// Requests arrive on the image loader's thread; the cache is used on its own thread and decoding runs in the
// global thread pool.
class CachedImageProvider final : public QQuickAsyncImageProvider {
public:
    explicit CachedImageProvider(std::shared_ptr<MediaCache> cache);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The id of a URL, as CachedImage builds it.
    static QString idFor(const QString &url);

private:
    std::shared_ptr<MediaCache> m_cache;
};

// Installs the provider under "cached" on `engine`, on the container's media cache. Call once per engine,
// before loading QML that shows a CachedImage.
void registerMediaImageProvider(QQmlEngine &engine, Container &container);

} // namespace kinu
