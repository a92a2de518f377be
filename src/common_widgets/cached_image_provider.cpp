#include "cached_image_provider.h"

#include "logging.h"
#include "media_cache_provider.h"

#include <QImageReader>
#include <QMutex>
#include <QQmlEngine>
#include <QThreadPool>

namespace kinu {

namespace {

// Decodes a cached file, scaled down to the requested size when one is given (keeping the proportions).
QImage decode(const QString &path, const QSize &requested, QString *error)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.isValid() && (requested.width() > 0 || requested.height() > 0)) {
        QSize bound(requested.width() > 0 ? requested.width() : full.width(), requested.height() > 0 ? requested.height() : full.height());
        if (full.width() > bound.width() || full.height() > bound.height())
            reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        *error = QStringLiteral("Cannot decode the image: ") + reader.errorString();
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

CachedImageProvider::CachedImageProvider(std::shared_ptr<MediaCache> cache) : m_cache(std::move(cache)) {}

QString CachedImageProvider::idFor(const QString &url)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(url));
}

QQuickImageResponse *CachedImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto job = std::make_shared<ImageJob>();
    auto *response = new CachedImageResponse(job);
    const QUrl url(QUrl::fromPercentEncoding(id.toLatin1()), QUrl::StrictMode);
    std::shared_ptr<MediaCache> cache = m_cache;
    auto decodeInPool = [job, requestedSize](const QString &path) {
        QThreadPool::globalInstance()->start([job, requestedSize, path] {
            QString error;
            QImage image = decode(path, requestedSize, &error);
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
    engine.addImageProvider(QStringLiteral("cached"), new CachedImageProvider(container.read(mediaCacheProvider)));
}

} // namespace kinu
