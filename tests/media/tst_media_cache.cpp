/*
 * Downloads files from a local server through the media cache and checks what ends up on disk,
 * what is signalled and how many requests went out. A URL maps to a fixed file name, and requests
 * for a URL already in transfer join that transfer. The bytes go to a temporary file that takes
 * the final name once complete, and lookup() finds it from then on. Transfers are real, but the
 * stall timeout runs on a virtual clock that a test moves by hand. Held, cut off and partial
 * answers play the bad network, and a file size limit plays the full disk.
 */
#include "media/media_server.h"
#include "media/task_outcome.h"
#include "media_cache.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Bytes run 3, 10, 17 and so on, wrapping at 251 (index 35 gives 248, index 36 gives 4). The
// pattern repeats every 251 bytes, which divides no power of two, so a lost or doubled 4096-byte
// block shifts what follows and the comparison fails; a constant fill would show a wrong length at
// most.
QByteArray sampleBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) % 251);
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system entries are listed too, so a leftover temporary file cannot escape the checks.
// The list is sorted by name, and empty as well if the folder does not exist.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestMediaCache : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MediaServer> server;
    // Shared, so that a test can open a further cache on the same network manager.
    std::shared_ptr<QNetworkAccessManager> network;
    VirtualClock clock; // only the stall timeout runs on it; the transfers themselves are real
    std::unique_ptr<MediaCache> cache;

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        server = std::make_unique<MediaServer>();
        QVERIFY(server->isListening());
        network = std::make_shared<QNetworkAccessManager>();
        cache = std::make_unique<MediaCache>(network, clock, dir->path() + "/media");
    }
    void cleanup()
    {
        // The cache goes first, while the server it may still be talking to exists.
        cache.reset();
        server.reset();
    }

    void fileNameIsTheHashOfTheUrlPlusItsExtension_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("mp4") << "https://cdn.example.com/videos/squat.mp4" << ".mp4";
        // The extension is taken from the path, without the query, and put in lower case. The
        // query still counts for the hash, so v=3 and v=4 would be two files.
        QTest::newRow("upper case, query") << "https://cdn.example.com/img/Knee.PNG?v=3" << ".png";
        QTest::newRow("no extension") << "https://cdn.example.com/videos/squat" << "";
        QTest::newRow("climbing out") << "https://cdn.example.com/a/../../../etc/passwd" << "";
        // What follows the last dot is not a plain extension, so it is dropped rather than carried
        // into a file name.
        QTest::newRow("odd extension") << "https://cdn.example.com/v/clip.mp4;rm%20-rf" << "";
        // The escaped slashes and dots vanish into the hash; just the ".jpg" at the end survives.
        QTest::newRow("encoded slash") << "https://cdn.example.com/v/x%2F..%2F..%2Fescape.jpg" << ".jpg";
    }
    void fileNameIsTheHashOfTheUrlPlusItsExtension()
    {
        QFETCH(QString, url);
        QFETCH(QString, suffix);
        const QString path = cache->pathFor(QUrl(url));
        // The hash is taken over the fully encoded URL. SHA-256 in hex gives 64 characters from
        // 0-9 and a-f, so no separator or ".." from the address can reach the file name.
        const QString hash = QCryptographicHash::hash(QUrl(url).toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha256).toHex();
        QCOMPARE(path, dir->path() + "/media/" + hash + suffix);
        // Compared as a cleaned-up absolute path: the file must lie directly in the cache folder,
        // not below or beside it.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir->path() + "/media").absolutePath());
    }

    void defaultFolderIsThePlatformCacheFolder()
    {
        MediaCache platformCache(network, clock);
        QCOMPARE(platformCache.directory(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/media");
    }

    void downloadFillsTheCacheAndLookupFindsIt()
    {
        const QByteArray body = sampleBytes(300000);
        server->serve("/v/clip.mp4", body);
        const QUrl url(server->urlFor("/v/clip.mp4"));
        // An empty lookup first, so that the later hit can come from nowhere but the download.
        QVERIFY(!cache->lookup(url));

        const auto outcome = outcomeOf(cache->download(url));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(outcome.value, cache->pathFor(url));
        QCOMPARE(cache->lookup(url), std::optional<QString>(cache->pathFor(url)));
        QCOMPARE(readAll(outcome.value), body);

        // Served from the cache from now on: no second request.
        const auto again = outcomeOf(cache->download(url));
        QCOMPARE(again.value, outcome.value);
        QCOMPARE(server->requestsFor("/v/clip.mp4"), 1);
    }

    void fileAppearsUnderItsNameOnlyWhenComplete()
    {
        const QByteArray body = sampleBytes(400000);
        server->serve("/v/slow.mp4", body);
        // The server sends 150000 of the 400000 bytes and then waits for releaseHeld(), which
        // gives a stable point for looking at an unfinished download.
        server->holdBackAfter("/v/slow.mp4", 150000);
        const QUrl url(server->urlFor("/v/slow.mp4"));
        QSignalSpy progress(cache.get(), &MediaCache::downloadProgress);
        QSignalSpy finished(cache.get(), &MediaCache::downloadFinished);

        cache->prefetch(url);
        // Argument 1 of the signal is the number of bytes received so far, argument 2 the expected
        // total.
        QTRY_VERIFY(!progress.isEmpty() && progress.last().at(1).toLongLong() == 150000);
        // Half of it is on disk, in a temporary file: the final name does not exist yet.
        QCOMPARE(progress.last().at(2).toLongLong(), qint64(body.size()));
        QVERIFY(!QFileInfo::exists(cache->pathFor(url)));
        QVERIFY(!cache->lookup(url));
        QVERIFY(cache->isDownloading(url));

        server->releaseHeld();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(readAll(cache->pathFor(url)), body);
        // The folder holds this one file, so the temporary one did not stay behind next to it.
        QCOMPARE(filesIn(dir->path() + "/media"), QStringList{QFileInfo(cache->pathFor(url)).fileName()});
        QVERIFY(!cache->isDownloading(url));
    }

    void concurrentRequestsForOneUrlShareOneTransfer()
    {
        const QByteArray body = sampleBytes(200000);
        server->serve("/v/shared.mp4", body);
        // Stopping after 1000 of 200000 bytes keeps the transfer open until all three requests
        // have joined it.
        server->holdBackAfter("/v/shared.mp4", 1000);
        const QUrl url(server->urlFor("/v/shared.mp4"));

        std::vector<QString> paths;
        // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame,
        // so `collect` and `paths` must outlive both tasks. The task itself is a by-value
        // parameter and moves into the frame.
        auto collect = [&](QCoro::Task<QString> task) -> QCoro::Task<> { paths.push_back(co_await std::move(task)); };
        auto first = collect(cache->download(url));
        cache->prefetch(url);
        auto second = collect(cache->download(url));
        QTRY_VERIFY(server->isHolding());
        server->releaseHeld();
        QTRY_COMPARE(paths.size(), size_t(2));
        QCOMPARE(paths[0], cache->pathFor(url));
        QCOMPARE(paths[1], cache->pathFor(url));
        // Two downloads and a prefetch, yet one request: the later ones wait for the transfer that
        // the first began.
        QCOMPARE(server->requestsFor("/v/shared.mp4"), 1);
        QCOMPARE(readAll(paths[0]), body);
    }

    void failedDownloadLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not found") << "404";
        QTest::newRow("nothing listening") << "unreachable";
        QTest::newRow("connection closed half-way") << "truncated";
        QTest::newRow("not a network address") << "file";
    }
    // The last branch uses this test's own source file. It exists, so the failure comes from the
    // kind of address and not from a missing file.
    void failedDownloadLeavesNothingBehind()
    {
        QFETCH(QString, kind);
        TruncatingServer truncating(100000, 40000);
        QUrl url;
        if (kind == "404")
            url = QUrl(server->urlFor("/missing.mp4"));
        else if (kind == "unreachable")
            url = QUrl(unreachableUrl("/clip.mp4"));
        else if (kind == "truncated")
            url = QUrl(truncating.urlFor("/clip.mp4"));
        else
            url = QUrl::fromLocalFile(QFINDTESTDATA("tst_media_cache.cpp"));
        QSignalSpy failed(cache.get(), &MediaCache::downloadFailed);

        const auto outcome = outcomeOf(cache->download(url));
        QVERIFY(outcome.failed);
        QVERIFY(!outcome.message.isEmpty());
        // The error text must not give away the server's address, whichever way the transfer
        // failed.
        QVERIFY2(!outcome.message.contains("127.0.0.1"), qPrintable(outcome.message));
        // Exactly one signal per failed transfer; a listener that counts failures would go wrong
        // with a second one.
        QCOMPARE(failed.count(), 1);
        QVERIFY(!cache->lookup(url));
        QVERIFY(!cache->isDownloading(url));
        QCOMPARE(filesIn(dir->path() + "/media"), QStringList());
    }

    // Only a whole file is cached: a 200, or a 206 whose Content-Range spans the whole file. A part of the file is
    // never kept as if it were all of it.
    void onlyAWholeFileIsCached_data()
    {
        // Both ends are inclusive, as in Content-Range. For the 100000-byte file, 0 to 99999 is
        // the whole, while 0 to 49999 and 50000 to 99999 are 50000 bytes each.
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<bool>("cached");
        QTest::newRow("206 with the whole file") << 0ll << 99999ll << true;
        QTest::newRow("206 with the first part") << 0ll << 49999ll << false;
        QTest::newRow("206 with a later part") << 50000ll << 99999ll << false;
    }
    void onlyAWholeFileIsCached()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(bool, cached);
        server->serve("/v/parted.mp4", sampleBytes(100000));
        server->answerPlainGetWithPart("/v/parted.mp4", first, last);
        const QUrl url(server->urlFor("/v/parted.mp4"));

        const auto outcome = outcomeOf(cache->download(url));
        QCOMPARE(!outcome.failed, cached);
        if (cached) {
            QCOMPARE(readAll(outcome.value), sampleBytes(100000));
        } else {
            // A partial answer is a failure with its own message, although the HTTP status is in
            // the success range.
            QCOMPARE(outcome.message, QStringLiteral("The server sent only part of the file"));
            QVERIFY(!cache->lookup(url));
            QCOMPARE(filesIn(dir->path() + "/media"), QStringList());
        }
    }

    void aFailedUrlCanBeTriedAgain()
    {
        const QUrl url(server->urlFor("/late.mp4"));
        // The path is not served yet, so this fails. The failure must not be remembered, or the
        // second try below would never reach the server.
        QVERIFY(outcomeOf(cache->download(url)).failed);
        server->serve("/late.mp4", sampleBytes(1000));
        const auto outcome = outcomeOf(cache->download(url));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(readAll(outcome.value), sampleBytes(1000));
    }

    // A request that reaches the cache after its clock is gone (the module closed while an image request was
    // queued) is served without the stall watch, and nothing touches the clock.
    void aCacheOutlivingItsClockStillServes()
    {
        auto shortLived = std::make_unique<VirtualClock>();
        MediaCache orphan(network, *shortLived, dir->path() + "/orphan");
        // The cache was given the clock by reference. Dropping it before the request means that
        // the transfer starts with no clock to set a timer on.
        shortLived.reset();
        server->serve("/after.mp4", sampleBytes(2000));
        const auto outcome = outcomeOf(orphan.download(QUrl(server->urlFor("/after.mp4"))));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(readAll(outcome.value), sampleBytes(2000));
    }

    // A transfer that stops receiving without an error fails after the stall timeout (counted from its last bytes),
    // leaves no file, and does not hold its address: the next request starts a fresh transfer that succeeds.
    void aStalledTransferFailsAndTheNextStartsAfresh()
    {
        const QByteArray body = sampleBytes(200000);
        server->serve("/v/stalls.mp4", body);
        server->holdBackAfter("/v/stalls.mp4", 50000);
        const QUrl url(server->urlFor("/v/stalls.mp4"));
        QSignalSpy progress(cache.get(), &MediaCache::downloadProgress);
        std::optional<MediaCache::Outcome> outcome;
        cache->fetch(url, [&](const MediaCache::Outcome &o) { outcome = o; });
        // Wait until the 50000 bytes are in: each arrival restarts the stall timeout, so moving
        // the clock earlier would make the 30 s start at an unknown point.
        QTRY_VERIFY(!progress.isEmpty() && progress.last().at(1).toLongLong() == 50000);

        clock.advance(std::chrono::seconds(29));
        // Gives a timeout that fired too early the chance to show itself before the check.
        QCoreApplication::processEvents();
        QVERIFY(!outcome);
        // 29 + 1 makes the 30 s of silence at which the transfer is given up.
        clock.advance(std::chrono::seconds(1));
        QTRY_VERIFY(outcome);
        QCOMPARE(outcome->path, QString());
        QCOMPARE(outcome->error, QStringLiteral("Download stalled: nothing arrived for 30 s"));
        QVERIFY(!cache->isDownloading(url));
        QCOMPARE(filesIn(dir->path() + "/media"), QStringList());

        // Completes without releaseHeld(), so the hold applied to the first request alone. Two
        // requests in total show that the stalled transfer was not picked up again.
        const auto again = outcomeOf(cache->download(url));
        QVERIFY2(!again.failed, qPrintable(again.message));
        QCOMPARE(readAll(again.value), body);
        QCOMPARE(server->requestsFor("/v/stalls.mp4"), 2);
        QCOMPARE(clock.pendingCount(), 0); // a finished transfer leaves no timer behind
    }

    // Prefetches run a few at a time, in the order asked; what is asked for now skips the line.
    void prefetchesWaitTheirTurnAndAFetchSkipsTheLine()
    {
        // Replaces the cache from init() by one that runs at most two prefetches at a time, so
        // that four URLs are enough to form a queue.
        cache = std::make_unique<MediaCache>(network, clock, dir->path() + "/media", MediaTransferLimits{.prefetchTransfers = 2});
        QList<QUrl> urls;
        for (const char *name : {"a", "b", "c", "d"}) {
            const QString path = QStringLiteral("/v/%1.mp4").arg(name);
            server->serve(path, sampleBytes(20000));
            urls << QUrl(server->urlFor(path));
        }
        for (const QUrl &url : urls)
            cache->prefetch(url);
        // a and b take the two places; c and d wait.
        QVERIFY(cache->isDownloading(urls[0]) && cache->isDownloading(urls[1]));
        QVERIFY(!cache->isDownloading(urls[2]) && !cache->isDownloading(urls[3]));
        QCOMPARE(cache->waitingPrefetches(), 2);

        std::optional<MediaCache::Outcome> wanted;
        // d leaves the queue and starts at once, although both prefetch places are taken, so the
        // waiting count drops from 2 to 1.
        cache->fetch(urls[3], [&](const MediaCache::Outcome &o) { wanted = o; });
        QVERIFY(cache->isDownloading(urls[3]));
        QCOMPARE(cache->waitingPrefetches(), 1);

        QTRY_VERIFY(std::all_of(urls.cbegin(), urls.cend(), [&](const QUrl &url) { return cache->lookup(url).has_value(); }));
        QVERIFY(wanted && !wanted->path.isEmpty());
        QCOMPARE(cache->waitingPrefetches(), 0);
        // c went out only once a or b had finished, after d.
        QCOMPARE(server->arrivals.last().path, QStringLiteral("/v/c.mp4"));
        // One request each, d included: taking it out of the queue must also keep it from being
        // prefetched again later.
        for (const char *name : {"a", "b", "c", "d"})
            QCOMPARE(server->requestsFor(QStringLiteral("/v/%1.mp4").arg(name)), 1);
    }

    // What a process that died mid-download left (temporary files, strays) goes when the cache opens; whole files
    // stay.
    void openingRemovesUnfinishedDownloads()
    {
        const QString folder = dir->path() + "/media";
        const QString whole = QString(64, QLatin1Char('a')) + ".mp4";
        QVERIFY(QDir().mkpath(folder));
        // A whole file is named by 64 hash characters with or without an extension, so the first
        // and third stay. The second has a further suffix after the extension, as an unfinished
        // download does, and the last does not have the form at all.
        for (const QString &name : {whole, whole + ".Xy12Zq", QString(64, QLatin1Char('b')), QStringLiteral("stray.tmp")}) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        cache = std::make_unique<MediaCache>(network, clock, folder);
        QCOMPARE(filesIn(folder), (QStringList{QString(64, QLatin1Char('a')) + ".mp4", QString(64, QLatin1Char('b'))}));
    }

    // A disk that fills up mid-download (here a file size limit) fails the transfer and leaves no partial file;
    // once there is room again the file downloads.
    void aFullDiskFailsTheTransferCleanly()
    {
        const QByteArray body = sampleBytes(300000);
        server->serve("/v/big.mp4", body);
        const QUrl url(server->urlFor("/v/big.mp4"));
        QDir().mkpath(dir->path() + "/media");

        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        rlimit small = before;
        // Just the soft limit is lowered, because a process may raise that again up to the hard
        // limit without special rights. 64 * 1024 is 65536 bytes, so the 300000-byte body fails
        // part of the way through.
        small.rlim_cur = 64 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        // The limit and the signal handler hold for the whole process. The guard puts them back if
        // the function is left early, so that later tests can write again.
        auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, oldHandler);
        });
        const auto full = outcomeOf(cache->download(url));
        // Restored by hand here instead of at the end of the function, since the second download
        // below needs the room. The guard is dismissed so that it does not run again.
        restore.dismiss();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(full.failed);
        QVERIFY2(full.message.startsWith(QStringLiteral("The media cache cannot write")), qPrintable(full.message));
        QVERIFY(!cache->lookup(url));
        QCOMPARE(filesIn(dir->path() + "/media"), QStringList());

        // The same cache object is used: a failed write must leave no state that blocks the URL.
        const auto roomy = outcomeOf(cache->download(url));
        QVERIFY2(!roomy.failed, qPrintable(roomy.message));
        QCOMPARE(readAll(roomy.value), body);
    }
};

// No window is needed, but the transfers and queued signals do need the event loop of a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestMediaCache)
#include "tst_media_cache.moc"
