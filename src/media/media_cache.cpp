#include "media_cache.h"

#include "kinu_exception.h"
#include "logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMetaEnum>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <coroutine>

namespace kinu {

namespace {

// An extension is kept only when it is plainly one (letters and digits); anything else gives a bare hash.
QString extensionOf(const QUrl &url)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString suffix = QFileInfo(url.path()).suffix();
    return plain.match(suffix).hasMatch() ? suffix.toLower() : QString();
}

// The name of a cached file: a SHA-256 in hex and an extension of plain letters and digits. Anything else in the
// folder is a temporary file or a stray.
bool isCachedFileName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{64}(\\.[a-z0-9]{1,8})?$"));
    return form.match(name).hasMatch();
}

bool isDownloadable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The size of the whole file when a Content-Range ("bytes FIRST-LAST/SIZE") spans all of it; nullopt otherwise.
std::optional<qint64> wholeFileSize(const QByteArray &contentRange)
{
    static const QRegularExpression form(QStringLiteral("^bytes\\s+(\\d{1,18})-(\\d{1,18})/(\\d{1,18})$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(contentRange.trimmed()));
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 first = m.captured(1).toLongLong(), last = m.captured(2).toLongLong(), size = m.captured(3).toLongLong();
    if (first != 0 || last + 1 != size)
        return std::nullopt;
    return size;
}

// Waits for the outcome of a transfer inside a coroutine. MediaCache::fetch never calls its waiter before
// returning, so the coroutine is always properly suspended when it is resumed.
struct OutcomeAwaiter {
    MediaCache &cache;
    QUrl url;
    MediaCache::Outcome outcome;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        cache.fetch(url, [this, handle](const MediaCache::Outcome &o) {
            outcome = o;
            handle.resume();
        });
    }
    MediaCache::Outcome await_resume() { return outcome; }
};

} // namespace

struct MediaCache::Pending {
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QSaveFile> file; // the temporary file, renamed into place by commit()
    std::vector<Waiter> waiters;
    QString problem; // set when writing failed or the transfer stalled; the transfer is then aborted
    Clock::TimerId stallTimer = 0;
    bool prefetched = false; // started as a prefetch: it holds one of the prefetches' places until it ends
};

MediaCache::MediaCache(std::shared_ptr<QNetworkAccessManager> network, Clock &clock, QString directory, MediaTransferLimits limits,
                       QObject *parent)
    : QObject(parent),
      m_network(std::move(network)),
      m_clock(clock),
      m_clockLifetime(clock.lifetime()),
      m_directory(directory.isEmpty() ? defaultDirectory() : std::move(directory)),
      m_limits(limits)
{
    removeLeftovers();
}

void MediaCache::removeLeftovers() const
{
    const QDir folder(m_directory);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isCachedFileName(name))
            continue;
        if (QFile::remove(folder.filePath(name)))
            qCInfo(lcMedia) << "removed an unfinished download from the media cache";
        else
            qCWarning(lcMedia) << "cannot remove an unfinished download from the media cache";
    }
}

MediaCache::~MediaCache()
{
    // Whoever still waits learns that the transfer ended; the temporary files go with their QSaveFile.
    m_waiting.clear();
    const auto pending = std::exchange(m_pending, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        stopWatching(*it.value());
        if (it.value()->reply) {
            it.value()->reply->disconnect(this);
            it.value()->reply->abort();
            it.value()->reply->deleteLater();
        }
        it.value()->file->cancelWriting();
        for (const Waiter &waiter : std::exchange(it.value()->waiters, {}))
            waiter(Outcome{QString(), QStringLiteral("The media cache was closed")});
    }
}

QString MediaCache::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/media");
}

QString MediaCache::pathFor(const QUrl &url) const
{
    const QByteArray hash = QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString extension = extensionOf(url);
    QString name = QString::fromLatin1(hash);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return m_directory + QLatin1Char('/') + name;
}

std::optional<QString> MediaCache::lookup(const QUrl &url) const
{
    const QString path = pathFor(url);
    if (QFileInfo(path).isFile())
        return path;
    return std::nullopt;
}

QCoro::Task<QString> MediaCache::download(QUrl url)
{
    if (auto cached = lookup(url))
        co_return *cached;
    // A named awaiter: g++ 12 destroys a temporary awaiter in a co_await expression twice.
    OutcomeAwaiter awaiter{*this, url, {}};
    const Outcome outcome = co_await awaiter;
    if (outcome.path.isEmpty())
        throw KinuException(outcome.error);
    co_return outcome.path;
}

void MediaCache::prefetch(const QUrl &url)
{
    if (lookup(url) || m_pending.contains(url) || m_waiting.contains(url))
        return;
    m_waiting.append(url);
    startWaitingPrefetches();
}

void MediaCache::startWaitingPrefetches()
{
    const auto running = [this] {
        return std::count_if(m_pending.cbegin(), m_pending.cend(), [](const auto &p) { return p->prefetched; });
    };
    while (!m_waiting.isEmpty() && running() < m_limits.prefetchTransfers) {
        const QUrl url = m_waiting.takeFirst();
        if (!lookup(url) && !m_pending.contains(url))
            begin(url, [](const Outcome &) {}, true);
    }
}

void MediaCache::fetch(const QUrl &url, Waiter waiter)
{
    m_waiting.removeAll(url); // wanted now: it leaves the prefetches' line
    if (auto existing = m_pending.value(url)) {
        existing->waiters.push_back(std::move(waiter));
        return;
    }
    begin(url, std::move(waiter), false);
}

void MediaCache::begin(const QUrl &url, Waiter waiter, bool prefetched)
{
    auto pending = std::make_shared<Pending>();
    pending->waiters.push_back(std::move(waiter));
    pending->prefetched = prefetched;
    m_pending.insert(url, pending);
    start(url);
}

void MediaCache::watchForStall(const std::shared_ptr<Pending> &pending)
{
    stopWatching(*pending);
    // A request can reach the cache after the module (and its clock) is gone: the image provider's requests are
    // queued, and hold the cache. The transfer then runs unwatched; nobody waits for it.
    if (m_clockLifetime.expired())
        return;
    pending->stallTimer = m_clock.schedule(m_limits.stallTimeout, [this, pending] {
        pending->stallTimer = 0;
        if (!pending->reply || !pending->problem.isEmpty())
            return;
        pending->problem = QStringLiteral("Download stalled: nothing arrived for %1 s")
                               .arg(std::chrono::duration_cast<std::chrono::seconds>(m_limits.stallTimeout).count());
        pending->reply->abort();
    });
}

void MediaCache::stopWatching(Pending &pending)
{
    if (pending.stallTimer != 0 && !m_clockLifetime.expired())
        m_clock.cancel(pending.stallTimer);
    pending.stallTimer = 0;
}

void MediaCache::start(const QUrl &url)
{
    const std::shared_ptr<Pending> pending = m_pending.value(url);
    // Failures found before any transfer are reported on a later turn, like every other outcome.
    auto failSoon = [this, url](QString message) {
        QMetaObject::invokeMethod(this, [this, url, message] { settle(url, Outcome{QString(), message}); }, Qt::QueuedConnection);
    };
    if (!isDownloadable(url)) {
        failSoon(QStringLiteral("Not a downloadable address"));
        return;
    }
    if (!QDir().mkpath(m_directory)) {
        failSoon(QStringLiteral("The media cache folder cannot be created"));
        return;
    }
    pending->file = std::make_unique<QSaveFile>(pathFor(url));
    if (!pending->file->open(QIODevice::WriteOnly)) {
        failSoon(QStringLiteral("The media cache cannot write: ") + pending->file->errorString());
        return;
    }

    qCDebug(lcMedia) << "downloading into the cache" << pathFor(url);
    QNetworkReply *reply = m_network->get(QNetworkRequest(url));
    pending->reply = reply;
    watchForStall(pending);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, pending] { watchForStall(pending); });
    auto writeAvailable = [this, url, pending] {
        if (!pending->problem.isEmpty() || !pending->reply)
            return;
        const QByteArray chunk = pending->reply->readAll();
        if (chunk.isEmpty())
            return;
        watchForStall(pending);
        if (pending->file->write(chunk) != chunk.size() || !pending->file->flush()) {
            pending->problem = QStringLiteral("The media cache cannot write: ") + pending->file->errorString();
            pending->reply->abort();
            return;
        }
        const QVariant total = pending->reply->header(QNetworkRequest::ContentLengthHeader);
        emit downloadProgress(url, pending->file->size(), total.isValid() ? total.toLongLong() : -1);
    };
    connect(reply, &QNetworkReply::readyRead, this, writeAvailable);
    connect(reply, &QNetworkReply::finished, this, [this, url, pending, reply, writeAvailable] {
        reply->deleteLater();
        stopWatching(*pending);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool answered = status == 200 || status == 206;
        if (reply->error() == QNetworkReply::NoError && answered)
            writeAvailable();
        QString problem = pending->problem;
        if (problem.isEmpty() && reply->error() != QNetworkReply::NoError)
            // Not errorString(): it quotes the address, and addresses stay out of error texts.
            problem = QStringLiteral("Download failed: ") + QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()));
        else if (problem.isEmpty() && !answered)
            problem = QStringLiteral("Download failed with HTTP status %1").arg(status);
        // What the file must come to: the whole file's size for a 206, else the announced length when there is one.
        std::optional<qint64> expected;
        if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader); length.isValid())
            expected = length.toLongLong();
        if (problem.isEmpty() && status == 206) {
            expected = wholeFileSize(reply->rawHeader("Content-Range"));
            if (!expected)
                problem = QStringLiteral("The server sent only part of the file");
        }
        if (problem.isEmpty() && expected && *expected != pending->file->size())
            problem = QStringLiteral("Download ended early");
        if (problem.isEmpty() && !pending->file->commit())
            problem = QStringLiteral("The media cache cannot write: ") + pending->file->errorString();
        if (!problem.isEmpty()) {
            pending->file->cancelWriting();
            // An uncommitted QSaveFile removes its temporary file when destroyed.
            pending->file.reset();
            settle(url, Outcome{QString(), problem});
            return;
        }
        settle(url, Outcome{pathFor(url), QString()});
    });
}

void MediaCache::settle(const QUrl &url, const Outcome &outcome)
{
    const std::shared_ptr<Pending> pending = m_pending.take(url);
    if (!pending)
        return;
    if (outcome.path.isEmpty()) {
        qCWarning(lcMedia) << "media download failed:" << outcome.error;
        emit downloadFailed(url, outcome.error);
    } else {
        qCDebug(lcMedia) << "media cached at" << outcome.path;
        emit downloadFinished(url, outcome.path);
    }
    for (const Waiter &waiter : std::exchange(pending->waiters, {}))
        waiter(outcome);
    if (pending->prefetched)
        startWaitingPrefetches();
}

} // namespace kinu
