/*
 * Runs QtVideoPlayer on a short generated clip, both from disk and streamed from a local
 * MediaServer, and checks loading, playing, looping, seeking and reactions to the application
 * state. The clip and the server are set up once and shared by the tests, while each test makes
 * its own player. A player is initialised first, and only then given its sink, looping, volume and
 * play commands. Since decoding runs on its own time, most results are polled with QTRY_VERIFY
 * rather than read once.
 */
#include "media/media_server.h"
#include "media/task_outcome.h"
#include "media/test_videos.h"
#include "qt_video_player.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// The QtMultimedia player on real clips, decoded by GStreamer (no sound device: it plays silently).
class TestQtVideoPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QByteArray clip;
    QString clipPath;
    std::unique_ptr<MediaServer> server;

    // Any kind other than "local file" gives the streamed address. Both branches depend on
    // initTestCase() having set the path and started the server.
    QUrl sourceFor(const QString &kind) const
    {
        if (kind == "local file")
            return QUrl::fromLocalFile(clipPath);
        return QUrl(server->urlFor("/videos/clip.mp4"));
    }

private slots:
    void initTestCase()
    {
        clip = makeTestVideo(dir.path());
        if (clip.isEmpty())
            QSKIP("ffmpeg is missing or cannot make the test clip");
        clipPath = dir.filePath("clip.mp4");
        server = std::make_unique<MediaServer>();
        server->serve("/videos/clip.mp4", clip);
        // The server answers this address with bytes that are no video, so the request succeeds
        // and only the decoding can fail.
        server->serve("/videos/broken.mp4", QByteArray(5000, 'z'));
    }

    void initialisesAndPlays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qreal>("volume");
        QTest::newRow("local file") << "local file" << 0.0;
        QTest::newRow("streamed over HTTP") << "stream" << 0.0;
        // The audio output is only made for a volume above 0; playing goes on the same.
        QTest::newRow("local file with sound") << "local file" << 0.8;
    }
    void initialisesAndPlays()
    {
        QFETCH(QString, kind);
        QFETCH(qreal, volume);
        auto player = makeVideoPlayer<QtVideoPlayer>(sourceFor(kind), VideoPlayerOptions{});
        const auto outcome = outcomeOf(player->initialize());
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QVERIFY(player->isInitialized());
        // The test clip is 160 by 120 pixels, so the ratio is about 1.33. It is checked straight
        // after initialising, with no polling, so it must be known by then.
        QCOMPARE(player->aspectRatio(), 160.0 / 120.0);
        // The clip lasts about two seconds; 100 ms either way is allowed for container rounding.
        QTRY_VERIFY(player->duration() >= 1900 && player->duration() <= 2100);

        QVideoSink view;
        // The spy watches the sink from before it is attached, so the first frame delivered counts
        // too.
        QSignalSpy frames(&view, &QVideoSink::videoFrameChanged);
        player->attachVideoSink(&view);
        player->setLooping(true);
        player->setVolume(volume);
        QCOMPARE(player->volume(), volume);
        player->play();
        QTRY_VERIFY(player->isPlaying());
        // A position past 300 ms shows that the clock really advances, which isPlaying() alone
        // does not prove.
        QTRY_VERIFY(player->position() > 300);
        QTRY_VERIFY(!frames.isEmpty());
        QCOMPARE(view.videoSize(), QSize(160, 120));

        player->pause();
        QTRY_VERIFY(!player->isPlaying());
        player->release();
        QVERIFY(player->isReleased());
        QVERIFY(!player->isPlaying());
        player->play(); // does nothing any more
        QVERIFY(!player->isPlaying());
    }

    void streamedVideoLoopsThroughRangeRequests()
    {
        // The server is shared, so requests left over from earlier tests are dropped; otherwise an
        // old range request could satisfy the check at the end.
        server->arrivals.clear();
        auto player = makeVideoPlayer<QtVideoPlayer>(sourceFor("stream"), VideoPlayerOptions{});
        QVERIFY(!outcomeOf(player->initialize()).failed);
        player->setLooping(true);
        player->play();
        QTRY_VERIFY(player->position() > 1500);
        // Having passed 1500 ms, the position can only be below 1000 again if playback went back
        // to the start, for example 1900 and then 120. The lower bound leaves out a plain 0, which
        // a stopped player could report as well.
        QTRY_VERIFY_WITH_TIMEOUT(player->position() < 1000 && player->position() > 0, 10000);
        QVERIFY(player->isPlaying());
        // Starting over is a seek, which a stream answers with a range request.
        bool ranged = false;
        // One request with a byte range is enough; the others may ask for the whole clip.
        for (const auto &a : server->arrivals)
            ranged |= a.range.startsWith("bytes=");
        QVERIFY(ranged);
    }

    void loopingStartsOverAtTheEnd()
    {
        auto player = makeVideoPlayer<QtVideoPlayer>(sourceFor("local file"), VideoPlayerOptions{});
        QVERIFY(!outcomeOf(player->initialize()).failed);
        player->setLooping(true);
        player->play();
        QTRY_VERIFY(player->position() > 1500);
        // The same two-step proof as for the stream: first late in the clip, then early but above
        // 0.
        QTRY_VERIFY_WITH_TIMEOUT(player->position() < 1000 && player->position() > 0, 10000);
        QVERIFY(player->isPlaying());
    }

    void seekMovesThePosition()
    {
        auto player = makeVideoPlayer<QtVideoPlayer>(sourceFor("local file"), VideoPlayerOptions{});
        QVERIFY(!outcomeOf(player->initialize()).failed);
        player->seekTo(1500);
        // The seek may land on a frame slightly before the requested time, so 100 ms of slack is
        // given below 1500.
        QTRY_VERIFY(player->position() >= 1400);
        player->seekTo(0);
        QTRY_VERIFY(player->position() < 200);
    }

    void unplayableMediaFailsToInitialise_data()
    {
        QTest::addColumn<QString>("url");
        // Data functions run after initTestCase(), so the server already exists when these
        // addresses are made.
        QTest::newRow("not a video") << server->urlFor("/videos/broken.mp4");
        // Nothing was served under this path, which covers an HTTP failure next to the undecodable
        // body and the refused connection. All three must end in the same message.
        QTest::newRow("not found") << server->urlFor("/videos/missing.mp4");
        QTest::newRow("nothing listening") << unreachableUrl("/videos/clip.mp4");
    }
    void unplayableMediaFailsToInitialise()
    {
        QFETCH(QString, url);
        auto player = makeVideoPlayer<QtVideoPlayer>(QUrl(url), VideoPlayerOptions{});
        const auto outcome = outcomeOf(player->initialize());
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.message, QStringLiteral("Failed to load video"));
        QVERIFY(!player->isInitialized());
    }

    void pausesInTheBackgroundAndResumesInTheForeground()
    {
        auto player = makeVideoPlayer<QtVideoPlayer>(sourceFor("local file"), VideoPlayerOptions{});
        QVERIFY(!outcomeOf(player->initialize()).failed);
        player->setLooping(true);
        player->play();
        QTRY_VERIFY(player->isPlaying());
        // The signal is emitted by hand, so what the player hears changes while the real state of
        // the application does not. This makes the test independent of the window system.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        QTRY_VERIFY(!player->isPlaying());
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(player->isPlaying());

        // A video the user paused stays paused when the application comes back.
        player->pause();
        QTRY_VERIFY(!player->isPlaying());
        emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // Lets queued reactions to the two signals run first; without it the check could pass
        // before the player had a chance to resume wrongly.
        QCoreApplication::processEvents();
        QVERIFY(!player->isPlaying());
    }
};

QTEST_MAIN(TestQtVideoPlayer)
#include "tst_qt_video_player.moc"
