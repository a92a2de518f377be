#include "cached_image_provider.h"

#include "gui_application.h"
#include "logging.h"
#include "media_address.h"
#include "media_cache_provider.h"

#include <QImageReader>
#include <QPainter>
#include <QMutex>
#include <QQmlEngine>
#include <QThreadPool>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kinu {

namespace {

// What a request asks of the picture besides its size: to be cut to cover a box and have its corners rounded.
struct Rounding {
    QSizeF box;
    qreal radius = 0;

    bool isWanted() const { return !box.isEmpty(); }
};

// Reads the id's URL and rounding ("<URL>?cover=<W>x<H>&radius=<R>"; the URL itself is percent-encoded, so its
// own "?" is not the separator).
std::pair<QUrl, Rounding> parseId(const QString &id)
{
    const qsizetype separator = id.indexOf(QLatin1Char('?'));
    // As UTF-8: the engine may hand the id over with letters beyond ASCII already decoded.
    const QUrl url = mediaAddress(QUrl::fromPercentEncoding(id.left(separator).toUtf8())).value_or(QUrl());
    Rounding rounding;
    if (separator >= 0) {
        const QUrlQuery query(id.mid(separator + 1));
        const QStringList box = query.queryItemValue(QStringLiteral("cover")).split(QLatin1Char('x'));
        if (box.size() == 2)
            rounding.box = QSizeF(box.at(0).toDouble(), box.at(1).toDouble());
        rounding.radius = std::max(0.0, query.queryItemValue(QStringLiteral("radius")).toDouble());
    }
    return {url, rounding};
}

// The picture with its corners rounded by `radius` pixels, transparent outside.
QImage withRoundedCorners(const QImage &picture, qreal radius)
{
    QImage rounded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(picture));
    painter.drawRoundedRect(QRectF(rounded.rect()), radius, radius);
    return rounded;
}

// Decodes a cached file, scaled down to the requested size when one is given (keeping the proportions); with a
// rounding, only the centred part that has the box's proportions, its corners rounded, and without a requested
// size no larger than the box at `pixelRatio` pixels per unit: a thumbnail never costs its whole picture in
// decoding time and memory.
QImage decode(const QString &path, QSize requested, const Rounding &rounding, qreal pixelRatio, QString *error)
{
    if (requested.isEmpty() && rounding.isWanted())
        requested = QSize(int(std::ceil(rounding.box.width() * pixelRatio)), int(std::ceil(rounding.box.height() * pixelRatio)));
    QImageReader reader(path);
    const QSize full = reader.size();
    QRect part(QPoint(0, 0), full);
    if (full.isValid() && rounding.isWanted()) {
        const QSize size = rounding.box.scaled(QSizeF(full), Qt::KeepAspectRatio).toSize().boundedTo(full);
        part = QRect(QPoint((full.width() - size.width()) / 2, (full.height() - size.height()) / 2), size);
    }
    QSize shown = part.size();
    if (full.isValid() && (requested.width() > 0 || requested.height() > 0)) {
        const QSize bound(requested.width() > 0 ? requested.width() : part.width(), requested.height() > 0 ? requested.height() : part.height());
        if (part.width() > bound.width() || part.height() > bound.height())
            shown = part.size().scaled(bound, Qt::KeepAspectRatio);
    }
    if (shown != part.size()) {
        // The whole picture scaled, then the part cut in scaled units: the decoder can then leave out the detail
        // that scaling would throw away (a JPEG decodes at a half, a quarter or an eighth of its size).
        const qreal fx = qreal(shown.width()) / part.width();
        const qreal fy = qreal(shown.height()) / part.height();
        const QSize scaledFull(qRound(full.width() * fx), qRound(full.height() * fy));
        reader.setScaledSize(scaledFull);
        if (part.size() != full)
            reader.setScaledClipRect(QRect(QPoint(std::min(qRound(part.x() * fx), scaledFull.width() - shown.width()),
                                                  std::min(qRound(part.y() * fy), scaledFull.height() - shown.height())),
                                           shown));
    } else if (part.size() != full) {
        reader.setClipRect(part);
    }
    QImage image = reader.read();
    if (image.isNull())
        *error = QStringLiteral("Cannot decode the image: ") + reader.errorString();
    else if (rounding.isWanted() && rounding.radius > 0)
        image = withRoundedCorners(image, rounding.radius * image.width() / rounding.box.width());
    return image;
}

class CachedImageResponse;

// What a response and the work for it share. The response may be deleted (a cancelled load) before the work is
// done, so the work reaches it only through here.
struct ImageJob {
    QMutex mutex;
    CachedImageResponse *response = nullptr;
    void finish(QImage image, QString error);
};

class CachedImageResponse final : public QQuickImageResponse {
public:
    explicit CachedImageResponse(std::shared_ptr<ImageJob> job) : m_job(std::move(job)) { m_job->response = this; }
    ~CachedImageResponse() override
    {
        QMutexLocker lock(&m_job->mutex);
        m_job->response = nullptr;
    }

    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_job->mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override
    {
        QMutexLocker lock(&m_job->mutex);
        return m_error;
    }

private:
    friend struct ImageJob;
    std::shared_ptr<ImageJob> m_job;
    QImage m_image;
    QString m_error;
};

void ImageJob::finish(QImage image, QString error)
{
    QMutexLocker lock(&mutex);
    if (!response)
        return;
    response->m_image = std::move(image);
    response->m_error = std::move(error);
    // The loader lives on another thread, so this only posts.
    emit response->finished();
}

} // namespace

CachedImageProvider::CachedImageProvider(std::shared_ptr<MediaCache> cache, qreal pixelRatio)
    : m_cache(std::move(cache)), m_pixelRatio(pixelRatio)
{
}

QString CachedImageProvider::idFor(const QString &url)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(url));
}

QString CachedImageProvider::roundedIdFor(const QString &url, const QSizeF &box, qreal radius)
{
    return idFor(url) + QStringLiteral("?cover=%1x%2&radius=%3").arg(box.width()).arg(box.height()).arg(radius);
}

QQuickImageResponse *CachedImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto job = std::make_shared<ImageJob>();
    auto *response = new CachedImageResponse(job);
    const auto [url, rounding] = parseId(id);
    std::shared_ptr<MediaCache> cache = m_cache;
    auto decodeInPool = [job, requestedSize, rounding, pixelRatio = m_pixelRatio](const QString &path) {
        QThreadPool::globalInstance()->start([job, requestedSize, rounding, pixelRatio, path] {
            QString error;
            QImage image = decode(path, requestedSize, rounding, pixelRatio, &error);
            job->finish(std::move(image), std::move(error));
        });
    };
    QMetaObject::invokeMethod(cache.get(), [cache, url, job, decodeInPool] {
        if (const auto cached = cache->lookup(url)) {
            decodeInPool(*cached);
            return;
        }
        cache->fetch(url, [job, decodeInPool](const MediaCache::Outcome &outcome) {
            if (outcome.path.isEmpty())
                job->finish(QImage(), outcome.error);
            else
                decodeInPool(outcome.path);
        });
    }, Qt::QueuedConnection);
    return response;
}

void registerMediaImageProvider(QQmlEngine &engine, Container &container)
{
    // Read here, on the GUI thread: the provider works on the image loader's thread.
    const QGuiApplication *app = guiApplication();
    const qreal pixelRatio = app ? app->devicePixelRatio() : 1.0;
    engine.addImageProvider(QStringLiteral("cached"), new CachedImageProvider(container.read(mediaCacheProvider), pixelRatio));
}

} // namespace kinu
