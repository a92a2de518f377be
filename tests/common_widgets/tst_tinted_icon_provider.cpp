/*
 * Takes the tinted icon provider through its stages: an id such as "asset?color=..." is parsed
 * into a request, drawn to an image, and finally fetched by a QML Image through an address from
 * IconUrl. A slot ending in "_data" fills the table for the slot of the same name, which Qt Test
 * then runs once for each row. Bad ids are checked on two levels, because parse() throws a
 * KinuException while requestImage() answers with a null image and a warning.
 */
#include "icon_url.h"
#include "kinu_exception.h"
#include "qml_harness.h"
#include "tinted_icon_provider.h"

#include <QQmlComponent>
#include <QtTest>

using namespace kinu;

class TestTintedIconProvider : public QObject {
    Q_OBJECT

private slots:
    void tintReplacesTheIconsColours_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expectedSize");
        QTest::newRow("close in navy at 2x") << "assets/icon_close.svg" << QColor(0x17, 0x29, 0x57) << QSize(40, 40) << QSize(40, 40);
        QTest::newRow("back arrow in white") << "assets/icon_arrow_back.svg" << QColor(Qt::white) << QSize(35, 35) << QSize(35, 35);
        QTest::newRow("play without the folder prefix") << "play_icon.svg" << QColor(0xF5, 0x8E, 0x65) << QSize(24, 24) << QSize(24, 24);
        // A default QSize is invalid (-1 by -1), which stands for "no size asked", so the icon's
        // own 24 by 24 is expected.
        QTest::newRow("natural size when none asked") << "assets/clock_icon.svg" << QColor(0x38, 0xBF, 0xA7) << QSize() << QSize(24, 24);
        // A zero height counts as not given and follows from the width: 48 by 0 becomes 48 by 48,
        // as this icon is square.
        QTest::newRow("width only keeps proportions") << "assets/icon_info.svg" << QColor(Qt::red) << QSize(48, 0) << QSize(48, 48);
    }
    void tintReplacesTheIconsColours()
    {
        QFETCH(QString, asset);
        QFETCH(QColor, tint);
        QFETCH(QSize, requested);
        QFETCH(QSize, expectedSize);

        TintedIconProvider provider;
        QSize size;
        // The '#' has to travel as %23, since a bare one would begin a URL fragment. Navy's name
        // is "#172957"; mid(1) drops its '#', and the id ends in "?color=%23172957".
        const QString id = asset + QStringLiteral("?color=%23") + tint.name(QColor::HexRgb).mid(1);
        const QImage image = provider.requestImage(id, &size, requested);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), expectedSize);
        QCOMPARE(size, expectedSize);

        // A fully transparent image would pass the colour loop without one comparison, so the
        // covered pixels are counted too: a 40 pixel wide icon needs at least 20.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Partly covered edge pixels can lose colour precision through premultiplied
                // alpha, so the exact comparison is kept to fully opaque ones.
                if (pixel.alpha() == 255) {
                    ++opaque;
                    QCOMPARE(pixel.rgb(), tint.rgb());
                }
            }
        }
        // The icon's shape is there: a good share of it fully covered.
        QVERIFY2(opaque >= image.width() / 2, qPrintable(QStringLiteral("only %1 opaque pixels").arg(opaque)));
    }

    void translucentTintKeepsItsAlpha()
    {
        // Eight hex digits are read by QColor as alpha, red, green, blue, so 80FF0000 is red at
        // alpha 0x80 and not a colour with alpha 00.
        const TintedIconRequest request = TintedIconRequest::parse(QStringLiteral("assets/icon_close.svg?color=%2380FF0000"));
        QCOMPARE(request.color, QColor(255, 0, 0, 0x80));
        const QImage image = TintedIconProvider::render(request, QSize(24, 24));
        int maxAlpha = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                maxAlpha = qMax(maxAlpha, image.pixelColor(x, y).alpha());
        // Edges are fainter than the tint, so the highest alpha is the one to compare; 255 here
        // would mean that the tint's alpha was dropped.
        QCOMPARE(maxAlpha, 0x80);
    }

    void badRequestsAreRefusedWithTheReason_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no asset") << "?color=%23000000" << "no asset named";
        QTest::newRow("unknown asset") << "assets/nothing_here.svg?color=%23000000" << "no asset \"assets/nothing_here.svg\"";
        QTest::newRow("no colour") << "assets/icon_close.svg" << "names no color";
        QTest::newRow("not a colour") << "assets/icon_close.svg?color=navy-ish" << "\"navy-ish\" is not a color";
    }
    void badRequestsAreRefusedWithTheReason()
    {
        QFETCH(QString, id);
        QFETCH(QString, reason);
        try {
            TintedIconRequest::parse(id);
            QFAIL("accepted a bad request");
        } catch (const KinuException &failure) {
            QVERIFY2(failure.message().contains(reason), qPrintable(failure.message()));
        }
        TintedIconProvider provider;
        QSize size(1, 1);
        // This must come before the call that warns. It also makes the test fail if the warning
        // never appears. The reason is escaped because its dots would otherwise match any
        // character.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
        QVERIFY(provider.requestImage(id, &size, QSize(24, 24)).isNull());
    }

    // The address built for QML reaches the provider intact: a QML Image shows the tinted icon.
    void qmlImageLoadsThroughIconUrl()
    {
        test::QmlHarness harness;
        QQuickItem *image = harness.load(
            "Image { sourceSize: Qt.size(20, 20); source: IconUrl.tinted(\"assets/icon_close.svg\", \"#3E66B9\") }");
        QVERIFY(image);
        // The image may become ready only after some turns of the event loop, so the status is
        // polled instead of read once.
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(image->property("implicitWidth").toReal(), 20.0);

        const QUrl url = IconUrl::tinted(QStringLiteral("assets/icon_close.svg"), QColor(0x3E, 0x66, 0xB9));
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), QStringLiteral("icon"));
        QVERIFY(IconUrl::tinted(QString(), Qt::red).isEmpty());
    }
};

QTEST_MAIN(TestTintedIconProvider)
#include "tst_tinted_icon_provider.moc"
