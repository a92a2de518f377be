/*
 * Puts the video widget on screen from a line of QML and follows its view model from Loading to
 * Ready or Failed, looking at the player, the cache and the shared holder on the way. One clip and
 * one server last for the whole run, while init() gives each test a new scene and with it an empty
 * cache folder. Widgets with the same address share one holder in the scene's container, which
 * goes at the end of the turn in which its last widget leaves. Many checks therefore come in
 * pairs: one straight after a change, one after the event loop has run.
 */
#include "cached_video_player_view_model.h"
#include "media/media_scene.h"
#include "media/media_server.h"
#include "media/test_videos.h"
#include "video_player_notifier.h"

#include <QQmlExtensionPlugin>
#include <QVideoSink>

// The QML modules are linked in statically. Naming their plugins here registers them, so that the
// import of Kinu.CommonWidgets in MediaScene::load() finds its types at run time.
Q_IMPORT_QML_PLUGIN(Kinu_CommonWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_PresentationPlugin)

using namespace kinu;
using namespace kinu::testing;

namespace {

// The address goes between the quotes as it stands, so it must hold no quote or backslash. An
// empty one gives videoUrl: "", which the "no address" row relies on.
QByteArray widgetFor(const QString &url)
{
    return "CachedVideoPlayerWidget { width: 390; videoUrl: \"" + url.toUtf8() + "\" }";
}

// The view model is found by type among the widget's QObject descendants, so a test needs no id or
// property for it. Null for a widget that failed to load.
CachedVideoPlayerViewModel *viewModelOf(QQuickItem *widget)
{
    return widget ? widget->findChild<CachedVideoPlayerViewModel *>() : nullptr;
}

// Needs a loaded widget, as the view model is used unchecked. The result is null while the view
// model has no player.
VideoPlayer *playerOf(QQuickItem *widget)
{
    return qobject_cast<VideoPlayer *>(viewModelOf(widget)->player());
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Milliseconds allowed for steps that wait on real decoding or on the server. The QTRY_ macros
// return as soon as their condition holds, so a long limit costs time only when a test fails.
constexpr int kMediaTimeout = 15000;

// CircularSpinner instances (by their QML type name) under `root`.
int spinnersIn(QQuickItem *root)
{
    int n = 0;
    // The comparison adds 1 or 0 for the child itself, then the recursion adds what lies below it.
    // A prefix is compared because the engine puts a suffix after a QML type's name in
    // className().
    for (QQuickItem *child : root->childItems())
        n += QByteArray(child->metaObject()->className()).startsWith("CircularSpinner") + spinnersIn(child);
    return n;
}

} // namespace

// The video widget on real clips: QtMultimedia players, the media cache and a local media server.
class TestCachedVideoPlayerWidget : public QObject {
    Q_OBJECT

    QTemporaryDir clipDir;
    // Kept after serving, to compare the cached file with it byte by byte.
    QByteArray clip;
    std::unique_ptr<MediaServer> server;
    std::unique_ptr<MediaScene> scene;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so no test or data function meets a null
        // server.
        clip = makeTestVideo(clipDir.path());
        if (clip.isEmpty())
            QSKIP("ffmpeg is missing or cannot make the test clip");
        server = std::make_unique<MediaServer>();
        server->serve("/videos/squat.mp4", clip);
        // Answered with success but not decodable: the download works and the player fails.
        server->serve("/videos/broken.mp4", QByteArray(5000, 'z'));
    }
    void init()
    {
        // The server outlives the tests, so its record is emptied for the checks on whether this
        // test sent a request.
        server->arrivals.clear();
        scene = std::make_unique<MediaScene>();
    }
    void cleanup() { scene.reset(); }

    void firstShowingStreamsAndFillsTheCacheLaterShowingPlaysTheLocalFile()
    {
        const QString url = server->urlFor("/videos/squat.mp4");
        QQuickItem *widget = scene->load(widgetFor(url));
        QVERIFY(widget);
        QCOMPARE(widget->height(), 375.0);
        // No event has run since load(), so the widget must still be loading.
        QCOMPARE(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Loading);
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        // The cache starts empty, so the first player streams from the server.
        QCOMPARE(playerOf(widget)->source(), QUrl(url));
        QVERIFY(playerOf(widget)->isLooping());
        QCOMPARE(playerOf(widget)->volume(), 0.0);
        QTRY_VERIFY(playerOf(widget)->isPlaying());

        // The background download puts the whole clip in the cache, under its final name only once complete.
        QTRY_VERIFY_WITH_TIMEOUT(scene->cache().lookup(QUrl(url)).has_value(), kMediaTimeout);
        QCOMPARE(readAll(*scene->cache().lookup(QUrl(url))), clip);

        scene->remove(widget);
        // The holder has to be gone first. Otherwise the next widget would join the streaming
        // player instead of making one that finds the cached file.
        QTRY_VERIFY(!scene->container->exists(videoPlayerNotifierProvider(url)));

        QQuickItem *again = scene->load(widgetFor(url));
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(again)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        QCOMPARE(playerOf(again)->source(), QUrl::fromLocalFile(*scene->cache().lookup(QUrl(url))));
        QTRY_VERIFY(playerOf(again)->isPlaying());
        // A position past 200 ms shows that the clip really advances, beyond merely reporting that
        // it plays.
        QTRY_VERIFY(playerOf(again)->position() > 200);
    }

    void framesReachTheVideoOutput()
    {
        QQuickItem *widget = scene->load(widgetFor(server->urlFor("/videos/squat.mp4")));
        // The sink exists as soon as the widget does, so the spy is in place before the first
        // frame arrives.
        auto *sink = viewModelOf(widget)->videoOutput()->property("videoSink").value<QVideoSink *>();
        QVERIFY(sink);
        QSignalSpy frames(sink, &QVideoSink::videoFrameChanged);
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() > 2, kMediaTimeout);
        QCOMPARE(sink->videoSize(), QSize(160, 120));
        QCOMPARE(playerOf(widget)->aspectRatio(), 160.0 / 120.0);
    }

    void twoWidgetsWithOneUrlShareOnePlayer()
    {
        const QString url = server->urlFor("/videos/squat.mp4");
        QQuickItem *first = scene->load(widgetFor(url));
        QQuickItem *second = scene->load(widgetFor(url));
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(first)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        QTRY_COMPARE(viewModelOf(second)->status(), CachedVideoPlayerViewModel::Ready);
        VideoPlayer *player = playerOf(first);
        QCOMPARE(playerOf(second), player);
        // One player feeding both views.
        QCOMPARE(player->videoSinks().size(), 2);

        // An operation through the holder is seen by both.
        scene->container->notifier(videoPlayerNotifierProvider(url)).pause();
        QTRY_VERIFY(!playerOf(first)->isPlaying());
        // No waiting here: both widgets have the same player, so the pause seen through the first
        // must already show through the second.
        QVERIFY(!playerOf(second)->isPlaying());
    }

    void thePlayerIsReleasedWhenTheLastWidgetGoes()
    {
        const QString url = server->urlFor("/videos/squat.mp4");
        QQuickItem *first = scene->load(widgetFor(url));
        QQuickItem *second = scene->load(widgetFor(url));
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(first)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        // A QPointer turns null when the player is deleted, which lets the checks below tell a
        // released player from a deleted one.
        QPointer<VideoPlayer> player = playerOf(first);

        scene->remove(first);
        QCoreApplication::processEvents();
        QVERIFY(player && !player->isReleased());
        QCOMPARE(player->videoSinks().size(), 1);

        scene->remove(second);
        QVERIFY(player && !player->isReleased()); // not before the end of this turn
        QCoreApplication::processEvents();
        QVERIFY(!scene->container->exists(videoPlayerNotifierProvider(url)));
        // The holder is gone by now, but deletion may come later than release, so either state
        // will do. The last check waits for the deletion itself.
        QVERIFY(!player || player->isReleased());
        QTRY_VERIFY(!player);
    }

    // A widget taken out of the window (as a Loader takes out the screen it swaps, deleting it later) lets its
    // player go at the end of that turn, however long it lingers; put back, it shows the video again.
    void aWidgetOutOfTheWindowLetsItsPlayerGo()
    {
        const QString url = server->urlFor("/videos/squat.mp4");
        QQuickItem *widget = scene->load(widgetFor(url));
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        QPointer<VideoPlayer> player = playerOf(widget);

        // This takes away the visual parent only. The scene's item list still owns the widget, so
        // it lives on outside the window.
        widget->setParentItem(nullptr);
        // The view model drops back to Loading at once, before any event runs.
        QCOMPARE(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Loading);
        QCoreApplication::processEvents();
        QVERIFY(!scene->container->exists(videoPlayerNotifierProvider(url)));
        QVERIFY(!player || player->isReleased());

        widget->setParentItem(scene->window->contentItem());
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        // The old player was let go, so coming back has to make another. If the old one is already
        // deleted, data() is null and this asks only that there is a player.
        QVERIFY(playerOf(widget) != player.data());
        QTRY_VERIFY(playerOf(widget)->isPlaying());
    }

    void unplayableVideoShowsEmptyVideo_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<bool>("cached"); // the cache keeps whatever the server answered with success
        // "requested" is about this test's own server, which hears nothing when the address leads
        // elsewhere.
        QTest::newRow("nothing listening") << unreachableUrl("/videos/squat.mp4") << false << false;
        QTest::newRow("not found") << server->urlFor("/videos/missing.mp4") << true << false;
        QTest::newRow("not a video") << server->urlFor("/videos/broken.mp4") << true << true;
        QTest::newRow("no address") << QString() << false << false;
    }
    void unplayableVideoShowsEmptyVideo()
    {
        QFETCH(QString, url);
        QFETCH(bool, requested);
        QFETCH(bool, cached);
        QQuickItem *widget = scene->load(widgetFor(url));
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Failed, kMediaTimeout);
        QTRY_COMPARE(MediaScene::visibleTexts(widget, "No video found for this exercise"), 1);
        QVERIFY(!viewModelOf(widget)->player());
        QCOMPARE(!server->arrivals.isEmpty(), requested);
        // The download runs apart from the player and may end after the failure shows, hence the
        // wait. For the rows that expect nothing cached, the first look already passes.
        QTRY_COMPARE(scene->cache().lookup(QUrl(url)).has_value(), cached);
        // An empty address fails without a holder ever being kept for it.
        if (url.isEmpty())
            QVERIFY(!scene->container->exists(videoPlayerNotifierProvider(url)));
    }

    void spinnerWhileLoadingThenTheVideo()
    {
        QQuickItem *widget = scene->load(widgetFor(server->urlFor("/videos/squat.mp4")));
        QCOMPARE(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Loading);
        // Exactly one spinner, counted before the event loop has run; it must be gone once the
        // status is Ready.
        QCOMPARE(spinnersIn(widget), 1);
        QCOMPARE(MediaScene::visibleTexts(widget, "No video found for this exercise"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(viewModelOf(widget)->status(), CachedVideoPlayerViewModel::Ready, kMediaTimeout);
        QCOMPARE(spinnersIn(widget), 0);
        QVERIFY(viewModelOf(widget)->videoOutput()->property("visible").toBool());
        QCOMPARE(MediaScene::visibleTexts(widget, "No video found for this exercise"), 0);
    }
};

QTEST_MAIN(TestCachedVideoPlayerWidget)
#include "tst_cached_video_player_widget.moc"
