#pragma once

#include "clock.h"

#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkReply;
class QSaveFile;

namespace kinu {

// How the media cache paces its transfers.
struct MediaTransferLimits {
    // A transfer that receives nothing for this long fails and leaves no file; the next request starts afresh.
    Millis stallTimeout = std::chrono::seconds(30);
    // Prefetches that download at once; later ones wait their turn in the order asked, so a slow link does not put
    // what a screen asks for now (it never waits in that line) behind them.
    int prefetchTransfers = 3;
};

// The device's cache of downloaded media (exercise videos and images).
//
// A URL's file is named by the SHA-256 of the URL plus the URL's extension, so nothing from the URL but its hash
// (and an extension of plain letters and digits) ever becomes part of a path. A download is written to a temporary
// file beside its final name and renamed into place only once complete: a file under its final name is always whole.
// Only a whole file is kept: the answer must be a 200, or a 206 whose Content-Range spans the whole file, and the
// bytes written must come to the announced size.
// Cached files are used whatever their age. Everything runs on the thread that owns the cache.
// Transfers are timed on the module's clock. Opening the cache removes the temporary files of downloads that a
// process which died mid-transfer left behind; a write that fails (a full disk) fails its transfer, leaving nothing.
class MediaCache : public QObject {
    Q_OBJECT
public:
    // `directory` empty: the platform's cache folder (QStandardPaths::CacheLocation + "/media").
    MediaCache(std::shared_ptr<QNetworkAccessManager> network, Clock &clock, QString directory = {}, MediaTransferLimits limits = {},
               QObject *parent = nullptr);
    ~MediaCache() override;

    static QString defaultDirectory();
    const QString &directory() const { return m_directory; }

    // Where the URL's file lives once downloaded (whether or not it is there).
    QString pathFor(const QUrl &url) const;
    // The complete local file of the URL, if it has been downloaded.
    std::optional<QString> lookup(const QUrl &url) const;

    // Downloads the URL into the cache (at once done when already cached) and gives the local path. Several
    // requests for one URL share one transfer. Fails with a KinuException; a failure leaves no file behind.
    QCoro::Task<QString> download(QUrl url);
    // Downloads the URL in the background, in its turn among the other prefetches, and does not wait for it; the
    // outcome is only logged. Whoever asks for the URL meanwhile gets it at once, with no wait in line.
    void prefetch(const QUrl &url);

    bool isDownloading(const QUrl &url) const { return m_pending.contains(url); }
    // Prefetches asked for and not yet started.
    int waitingPrefetches() const { return int(m_waiting.size()); }

    // The outcome of one transfer: the path, or an error message when the path is empty.
    struct Outcome {
        QString path;
        QString error;
    };
    using Waiter = std::function<void(const Outcome &)>;
    // Joins the transfer of the URL (starting it when none runs); `waiter` is called once with the outcome.
    void fetch(const QUrl &url, Waiter waiter);

signals:
    // Bytes written to the temporary file so far, and the announced size (-1 when unknown).
    void downloadProgress(const QUrl &url, qint64 received, qint64 total);
    void downloadFinished(const QUrl &url, const QString &path);
    void downloadFailed(const QUrl &url, const QString &message);

private:
    struct Pending;
    void begin(const QUrl &url, Waiter waiter, bool prefetched);
    void start(const QUrl &url);
    void watchForStall(const std::shared_ptr<Pending> &pending);
    void stopWatching(Pending &pending);
    void settle(const QUrl &url, const Outcome &outcome);
    void startWaitingPrefetches();
    void removeLeftovers() const;

    std::shared_ptr<QNetworkAccessManager> m_network;
    Clock &m_clock;
    std::weak_ptr<const void> m_clockLifetime;
    QString m_directory;
    MediaTransferLimits m_limits;
    QHash<QUrl, std::shared_ptr<Pending>> m_pending;
    QList<QUrl> m_waiting; // prefetches not yet started, first asked first
};

} // namespace kinu
