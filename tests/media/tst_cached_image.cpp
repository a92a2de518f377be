/*
 * Loads CachedImage components into a window and lets them fetch small generated PNGs from a local
 * media server. The results are read from the inner Image's status and source size, from the
 * visible texts and from the server's log of requests. One test asks the image provider directly
 * instead, to look at single pixels. Loading is asynchronous, so tests wait for a status first and
 * check the rest afterwards. Each test has its own server and scene, so it starts with an empty
 * cache and an empty log.
 */
#include "media/media_scene.h"
#include "media/media_server.h"
#include "media_address.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QQmlExtensionPlugin>
#include <QQuickItemGrabResult>

// Pulls the statically linked QML plugins into the test program; without them the QML imports of
// these modules could fail at run time.
Q_IMPORT_QML_PLUGIN(Kinu_CommonWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_PresentationPlugin)

using namespace kinu;
using namespace kinu::testing;

namespace {

// PNG is lossless, so size and colours arrive exactly as made here.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray imageFor(const QString &url)
{
    // The address goes into the QML text unescaped, so it must not contain a double quote or a
    // backslash.
    return "CachedImage { width: 120; height: 80; url: \"" + url.toUtf8() + "\" }";
}

// Three vertical bands of equal width: red, green, blue.
QByteArray bandsPng(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    const int third = size.width() / 3;
    painter.fillRect(0, 0, third, size.height(), Qt::red);
    painter.fillRect(third, 0, third, size.height(), Qt::green);
    // The last band takes what the division leaves over: a width of 62 gives 20, 20 and 22.
    // Together the three cover the whole image, which was never filled before.
    painter.fillRect(2 * third, 0, size.width() - 2 * third, size.height(), Qt::blue);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The Image element inside a CachedImage.
QQuickItem *pictureOf(QQuickItem *cachedImage)
{
    // Looks at direct children only and compares the class name, since QQuickImage is not a public
    // class.
    for (QQuickItem *child : cachedImage->childItems())
        if (QByteArray(child->metaObject()->className()) == "QQuickImage")
            return child;
    return nullptr;
}

// Same order as the status values of QtQuick's Image, so that the numbers can be compared.
enum ImageStatus { Null, Ready, Loading, Error };

int statusOf(QQuickItem *cachedImage)
{
    // Needs a CachedImage that has an Image child; pictureOf() gives null otherwise.
    return pictureOf(cachedImage)->property("status").toInt();
}

// Searches depth first through the visual children, the root included, and returns the first match
// or null.
QQuickItem *findByObjectName(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findByObjectName(child, name))
            return found;
    return nullptr;
}

} // namespace

class TestCachedImage : public QObject {
    Q_OBJECT

    std::unique_ptr<MediaServer> server;
    std::unique_ptr<MediaScene> scene;

private slots:
    void init()
    {
        server = std::make_unique<MediaServer>();
        server->serve("/img/knee.png", pngOf({40, 20}, Qt::red), "image/png");
        // Registered with their plain names, because the server looks files up by the decoded
        // path.
        for (const QString &name : {QStringLiteral("knee left"), QStringLiteral("knee|right"), QStringLiteral("knee+hip"), QStringLiteral("Kniebeuge-übung")})
            server->serve("/img/" + name + ".png", pngOf({30, 30}, Qt::blue), "image/png");
        scene = std::make_unique<MediaScene>();
    }
    void cleanup()
    {
        // The scene goes first, so that its cache and items are gone before the server they load
        // from.
        scene.reset();
        server.reset();
    }

    void withoutUrlShowsEmptyImageAndAsksForNothing()
    {
        // Loaded before the other image, so a request of its own would have had its chance by the
        // time that one is ready.
        QQuickItem *empty = scene->load(imageFor(QString()));
        // A second image with an address, so there is a request to wait for.
        QQuickItem *other = scene->load(imageFor(server->urlFor("/img/knee.png")));
        QVERIFY(empty && other);
        QTRY_COMPARE(statusOf(other), int(Ready));

        QCOMPARE(MediaScene::visibleTexts(empty, "No image found for this exercise."), 1);
        QCOMPARE(statusOf(empty), int(Null));
        // The single request belongs to the other image, as its path confirms.
        QCOMPARE(server->arrivals.size(), 1);
        QCOMPARE(server->arrivals.first().path, QStringLiteral("/img/knee.png"));
        QCOMPARE(MediaScene::visibleTexts(other, "No image found for this exercise."), 0);
    }

    void showsTheImageThroughTheCache_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain address") << "/img/knee.png" << QSize(40, 20);
        // Addresses as a real operator publishes them, read the one way every part of the module reads them.
        QTest::newRow("escaped blank") << "/img/knee%20left.png" << QSize(30, 30);
        // Means the same file as the escaped form above; both reach the server as "/img/knee
        // left.png".
        QTest::newRow("blank") << "/img/knee left.png" << QSize(30, 30);
        QTest::newRow("bar") << "/img/knee|right.png" << QSize(30, 30);
        // The plus has to stay a plus and not turn into a blank.
        QTest::newRow("plus") << "/img/knee+hip.png" << QSize(30, 30);
        QTest::newRow("letters beyond ASCII") << QStringLiteral("/img/Kniebeuge-übung.png") << QSize(30, 30);
    }
    void showsTheImageThroughTheCache()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QString url = server->urlFor(path);
        QQuickItem *image = scene->load(imageFor(url));
        QTRY_COMPARE(statusOf(image), int(Ready));
        // The size tells the files apart: 40 x 20 is the plain one, 30 x 30 the ones with unusual
        // names.
        QCOMPARE(pictureOf(image)->property("sourceSize").toSize(), size);
        // Looked up under the address as mediaAddress() reads it, which shows that the picture
        // went into the cache and under which key.
        QVERIFY(scene->cache().lookup(*mediaAddress(url)).has_value());
        QCOMPARE(server->arrivals.size(), 1);
        QCOMPARE(server->arrivals.first().path, mediaAddress(url)->path());
    }

    // A rounded picture is the centred part of the picture with the box's proportions, transparent outside its
    // rounded corners (the radius scaled with the picture) and untouched inside.
    void roundedPictureCoversTheBox_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("left");   // the middle of the left edge
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<bool>("cornersCut");
        // The picture: 60 x 20, red | green | blue in 20-wide bands.
        QTest::newRow("square box: the green middle") << QSizeF(40, 40) << 10.0 << QSize(20, 20) << QColor(Qt::green)
                                                      << QColor(Qt::green) << true;
        // A box of 120 x 40 has the picture's own proportions of 3 to 1, so nothing is cut and the
        // left edge stays red. The radius shrinks with the scale: 10 x 20 / 40 = 5 pixels.
        QTest::newRow("box as wide as the picture: all of it") << QSizeF(120, 40) << 10.0 << QSize(60, 20) << QColor(Qt::red)
                                                               << QColor(Qt::green) << true;
        // A square box takes the middle 20 x 20 of the 60 x 20 picture, columns 20 to 39, which is
        // exactly the green band. Without a radius the corners stay opaque.
        QTest::newRow("no radius: cut, corners kept") << QSizeF(72, 72) << 0.0 << QSize(20, 20) << QColor(Qt::green)
                                                      << QColor(Qt::green) << false;
    }
    void roundedPictureCoversTheBox()
    {
        QFETCH(QSizeF, box);
        QFETCH(qreal, radius);
        QFETCH(QSize, size);
        QFETCH(QColor, left);
        QFETCH(QColor, centre);
        QFETCH(bool, cornersCut);
        server->serve("/img/bands.png", bandsPng({60, 20}), "image/png");
        // Made by hand instead of through the QML engine, but on the scene's own media cache.
        CachedImageProvider provider(scene->container->read(mediaCacheProvider));
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(CachedImageProvider::roundedIdFor(server->urlFor("/img/bands.png"), box, radius), QSize()));
        // Attached before the event loop runs again; the wait below runs it and lets the download
        // proceed.
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(response->errorString(), QString());
        const std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        // Gives the finished pixels without rendering a window.
        const QImage picture = factory->image();

        QCOMPARE(picture.size(), size);
        // Half-way down the edge, at row 10 of 20, which is clear of corners rounded by 5 pixels.
        QCOMPARE(picture.pixelColor(0, size.height() / 2), left);
        QCOMPARE(picture.pixelColor(size.width() / 2, size.height() / 2), centre);
        for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                    QPoint(size.width() - 1, size.height() - 1)})
            QCOMPARE(picture.pixelColor(corner).alpha(), cornersCut ? 0 : 255);
    }

    // A CachedImage with a radius shows its picture rounded to its box; without a URL, the empty picture with the
    // same rounding.
    void roundedImageAsksForItsBox()
    {
        const QString url = server->urlFor("/img/knee.png");
        QQuickItem *image = scene->load("CachedImage { width: 40; height: 40; radius: 10; url: \"" + url.toUtf8() + "\" }");
        QTRY_COMPARE(statusOf(image), int(Ready));
        // The 40 x 20 picture cut to a square box: its middle 20 x 20.
        QCOMPARE(pictureOf(image)->property("sourceSize").toSize(), QSize(20, 20));
        // Box and radius travel in the image's source, which is how the provider learns what to
        // cut.
        QVERIFY(pictureOf(image)->property("source").toString().endsWith("?cover=40x40&radius=10"));
        QCOMPARE(server->arrivals.size(), 1);

        // A thumbnail without a picture: the empty picture alone, rounded like the picture would be.
        QQuickItem *empty = scene->load("CachedImage { width: 72; height: 72; radius: 10 }");
        QCOMPARE(MediaScene::visibleTexts(empty, "No image found for this exercise."), 0);
        QCOMPARE(statusOf(empty), int(Null));
        QQuickItem *emptyPicture = nullptr;
        // A type defined in QML gets a class name with a generated ending, so only its beginning
        // is compared.
        for (QQuickItem *item : empty->findChildren<QQuickItem *>())
            if (QByteArray(item->metaObject()->className()).startsWith("EmptyImage"))
                emptyPicture = item;
        QVERIFY(emptyPicture);
        QCOMPARE(emptyPicture->property("radius").toReal(), 10.0);
    }

    void aCachedFileIsShownWithoutTheNetwork()
    {
        // No server stands behind this address, so the picture can only come from the file written
        // below.
        const QString url = unreachableUrl("/img/offline.png");
        const QString path = scene->cache().pathFor(QUrl(url));
        // Opening a file does not create its folder, which may not exist in a new cache.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngOf({12, 34}, Qt::green));
        // Closed before the component loads, so that the whole picture is on disk by then.
        file.close();

        QQuickItem *image = scene->load(imageFor(url));
        QTRY_COMPARE(statusOf(image), int(Ready));
        QCOMPARE(pictureOf(image)->property("sourceSize").toSize(), QSize(12, 34));
    }

    void failureShowsTheErrorMark_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("not found") << "/img/missing.png";
        QTest::newRow("nothing listening") << "unreachable";
        // The download itself succeeds here; it is the decoding that fails.
        QTest::newRow("not an image") << "/img/broken.png";
    }
    void failureShowsTheErrorMark()
    {
        QFETCH(QString, url);
        server->serve("/img/broken.png", "not a picture", "image/png");
        // The word "unreachable" is a marker for the row, not a path on the server.
        const QString address = url == "unreachable" ? unreachableUrl("/img/x.png") : server->urlFor(url);
        QQuickItem *image = scene->load(imageFor(address));
        QTRY_COMPARE(statusOf(image), int(Error));
        // Waited for separately, as the mark may appear a little after the status changes.
        QTRY_VERIFY(findByObjectName(image, "cachedImageError"));
        QCOMPARE(MediaScene::visibleTexts(image, "No image found for this exercise."), 0);
    }

    void spinnerWhileLoading()
    {
        // Set before loading, since it applies to the next request. Ten bytes are too few for a
        // picture, so the image cannot be ready yet.
        server->holdBackAfter("/img/knee.png", 10);
        QQuickItem *image = scene->load(imageFor(server->urlFor("/img/knee.png")));
        // Once the server holds the rest, the download is known to be under way and stays there
        // until releaseHeld().
        QTRY_VERIFY(server->isHolding());
        QCOMPARE(statusOf(image), int(Loading));
        bool spinner = false;
        for (QQuickItem *item : image->findChildren<QQuickItem *>())
            spinner |= QByteArray(item->metaObject()->className()).startsWith("CircularSpinner");
        QVERIFY(spinner);
        server->releaseHeld();
        QTRY_COMPARE(statusOf(image), int(Ready));
    }
};

// Windows and items need a full GUI application, unlike a test that runs without one.
QTEST_MAIN(TestCachedImage)
#include "tst_cached_image.moc"
