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
//
// "image://cached/<percent-encoded URL>?cover=<W>x<H>&radius=<R>": the picture cut to cover a W x H box (its
// centred part with the box's proportions) with its corners rounded by R, both in the box's units; outside the
// rounding it is transparent. The scene graph used headless draws no masks, so rounded pictures over any
// background are made here.
// Without a requested size such a picture is decoded no larger than the box at the provider's pixel ratio (device
// pixels per unit).
class CachedImageProvider final : public QQuickAsyncImageProvider {
public:
    explicit CachedImageProvider(std::shared_ptr<MediaCache> cache, qreal pixelRatio = 1.0);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The id of a URL, as CachedImage builds it.
    static QString idFor(const QString &url);
    // The id of a URL's picture covering a box, rounded by `radius`.
    static QString roundedIdFor(const QString &url, const QSizeF &box, qreal radius);

private:
    std::shared_ptr<MediaCache> m_cache;
    qreal m_pixelRatio;
};

// Installs the provider under "cached" on `engine`, on the container's media cache. Call once per engine,
// before loading QML that shows a CachedImage.
void registerMediaImageProvider(QQmlEngine &engine, Container &container);

} // namespace kinu
