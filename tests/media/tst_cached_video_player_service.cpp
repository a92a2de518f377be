/*
 * Runs the player service against a real media cache and a local HTTP server, with fake players in
 * place of real ones. The service is built with a factory callback that records the source and
 * options of each player it is asked to make, so a test can see whether the network address or the
 * cached file was chosen. The server's request counts show what the cache fetched in the
 * background. init() rebuilds the chain of folder, server, cache and service before each test
 * function and data row, and cleanup() takes it down starting from the service.
 */
#include "cached_video_player_service.h"
#include "fake_video_player.h"
#include "media_address.h"
#include "media/media_server.h"
#include "media/task_outcome.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Which player the service makes for a URL, on fake players (the real ones are exercised by the widget tests).
class TestCachedVideoPlayerService : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MediaServer> server;
    RealClock clock; // no test here waits for a stalled transfer
    std::shared_ptr<MediaCache> cache;
    std::unique_ptr<CachedVideoPlayerService> service;
    // Filled by the factory callback, one entry per player made; entry i here belongs with entry i
    // of `options`.
    QList<QUrl> sources;
    QList<VideoPlayerOptions> options;

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        server = std::make_unique<MediaServer>();
        server->serve("/videos/squat.mp4", QByteArray(20000, 'v'));
        cache = std::make_shared<MediaCache>(std::make_shared<QNetworkAccessManager>(), clock, dir->path());
        // QtTest runs the functions on one object, so what the previous one recorded has to be
        // dropped by hand.
        sources.clear();
        options.clear();
        service = std::make_unique<CachedVideoPlayerService>(cache, CachedVideoPlayerService::defaultOptions(),
                                                             [this](const QUrl &source, const VideoPlayerOptions &o) {
                                                                 sources << source;
                                                                 options << o;
                                                                 return makeVideoPlayer<FakeVideoPlayer>(source, o);
                                                             });
    }
    void cleanup()
    {
        // Users go before what they use. `dir` stays until the next init() replaces it, so the
        // folder outlives the cache. A test may already have dropped the server, which reset()
        // accepts.
        service.reset();
        cache.reset();
        server.reset();
    }

    void uncachedVideoStreamsWhileTheCacheDownloadsIt()
    {
        const QString url = server->urlFor("/videos/squat.mp4");
        const auto outcome = outcomeOf(service->getControllerForVideo(url));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QCOMPARE(outcome.value->source(), QUrl(url));
        QVERIFY(!outcome.value->isInitialized()); // the holder initialises it
        // The player was handed out with the transfer still running: the first showing does not
        // wait for the 20000 bytes to reach the disk.
        QVERIFY(cache->isDownloading(QUrl(url)));
        QTRY_VERIFY(cache->lookup(QUrl(url)).has_value());

        // Next time the cached file is played.
        const auto next = outcomeOf(service->getControllerForVideo(url));
        QCOMPARE(next.value->source(), QUrl::fromLocalFile(*cache->lookup(QUrl(url))));
        // The one request is the cache's download; playing from the file adds none.
        QCOMPARE(server->requestsFor("/videos/squat.mp4"), 1);
    }

    void everyPlayerGetsTheServiceOptions()
    {
        outcomeOf(service->getControllerForVideo(server->urlFor("/videos/squat.mp4")));
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first().mixWithOthers, true);
        QCOMPARE(options.first().allowBackgroundPlayback, false);
    }

    void aFailedBackgroundDownloadDoesNotStopStreaming()
    {
        const QString url = server->urlFor("/videos/missing.mp4");
        const auto outcome = outcomeOf(service->getControllerForVideo(url));
        QVERIFY(!outcome.failed);
        QCOMPARE(outcome.value->source(), QUrl(url));
        // Wait for the transfer to end first: while it runs, lookup() is empty anyway and the last
        // check would prove nothing.
        QTRY_VERIFY(!cache->isDownloading(QUrl(url)));
        QVERIFY(!cache->lookup(QUrl(url)));
    }

    // Addresses as a real operator publishes them: prefetched the way the overview does, then played from the
    // cache, online and (the server gone) offline; the escaped and the plain spelling name one file.
    void everySpellingOfAnAddressIsCachedAndPlayed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sameFile");
        QTest::newRow("blank") << "/videos/Glute Bridge.mp4" << "/videos/Glute%20Bridge.mp4";
        QTest::newRow("escaped blank") << "/videos/Glute%20Bridge.mp4" << "/videos/Glute Bridge.mp4";
        QTest::newRow("bar") << "/videos/Glute|Bridge.mp4" << "/videos/Glute%7CBridge.mp4";
        // A plus in a path is an ordinary character, not a blank, so both columns hold the same
        // spelling.
        QTest::newRow("plus") << "/videos/Glute+Bridge.mp4" << "/videos/Glute+Bridge.mp4";
        // The escapes are UTF-8 bytes: ä is C3 A4, ß is C3 9F, ü is C3 BC.
        QTest::newRow("letters beyond ASCII") << QStringLiteral("/videos/Gesäßbrücke.mp4") << "/videos/Ges%C3%A4%C3%9Fbr%C3%BCcke.mp4";
    }
    void everySpellingOfAnAddressIsCachedAndPlayed()
    {
        QFETCH(QString, path);
        QFETCH(QString, sameFile);
        const QString url = server->urlFor(path);
        server->serve(mediaAddress(url)->path(), QByteArray(3000, 'g'));
        cache->prefetch(*mediaAddress(url));
        QTRY_VERIFY(cache->lookup(*mediaAddress(url)).has_value());

        const QUrl cached = QUrl::fromLocalFile(*cache->lookup(*mediaAddress(url)));
        server.reset(); // offline from here on
        for (const QString &spelling : {path, sameFile}) {
            // The path goes in with the last arg(): put in earlier, the %20 of an escaped spelling
            // would be taken for a place marker by the next arg().
            const auto outcome = outcomeOf(service->getControllerForVideo(QStringLiteral("http://127.0.0.1:%1%2").arg(mediaAddress(url)->port()).arg(spelling)));
            QVERIFY2(!outcome.failed, qPrintable(spelling + ": " + outcome.message));
            QCOMPARE(outcome.value->source(), cached);
        }
    }

    void unusableAddressFails_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("not an address") << "squat video";
        QTest::newRow("local file") << "file:///etc/hosts";
        QTest::newRow("other scheme") << "ftp://cdn.example.com/squat.mp4";
        // The scheme is accepted elsewhere, but the three slashes leave the host empty.
        QTest::newRow("no host") << "https:///squat.mp4";
    }
    void unusableAddressFails()
    {
        QFETCH(QString, url);
        const auto outcome = outcomeOf(service->getControllerForVideo(url));
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.message, QStringLiteral("Failed to load video"));
        // A failed outcome is not enough: no player may have been made and no request sent.
        QVERIFY(sources.isEmpty());
        QVERIFY(server->arrivals.isEmpty());
    }
};

// A QCoreApplication is enough without a window; its event loop drives the transfers the tests
// wait for.
QTEST_GUILESS_MAIN(TestCachedVideoPlayerService)
#include "tst_cached_video_player_service.moc"
