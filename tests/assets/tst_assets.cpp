/*
 * Checks the assets compiled into the resource system by loading each kind the way Qt would: SVGs
 * are parsed and painted, pictures decoded, sounds inspected byte by byte and fonts registered and
 * asked for their glyphs. The data functions list the paths, and the test functions put the
 * resource prefix before them where the row has not done so. The font tests depend on files that
 * may be absent from a build, so they ask fontsBundled() first and skip without them. Registering
 * fonts affects the whole process, so those tests share its result.
 */
#include "register_fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtTest>

// The module asks for assets by the paths below; each resolves to ":/" + path.
class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void svgLoads_data();
    void svgLoads();
    void pictureLoads_data();
    void pictureLoads();
    void soundIsMp3_data();
    void soundIsMp3();
    void fontsRegister();
    void fontWeightAvailable_data();
    void fontWeightAvailable();
    void fontsCoverLatinText_data();
    void fontsCoverLatinText();

private:
    static bool fontsBundled();
};

void TestAssets::svgLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSizeF>("viewBox");

    // The icons share one view box, so an icon drawn on another grid fails by its size and not
    // merely by looking wrong.
    const QSizeF icon(24, 24);
    for (const char *path : {
             "assets/icon_assessments.svg", "assets/icon_prescriptions.svg", "assets/icon_plexo.svg",
             "assets/icon_minis.svg", "assets/icon-health-score.svg", "assets/icon_close.svg",
             "assets/icon_arrow_back.svg", "assets/icon_arrow_next.svg", "assets/icon_info.svg",
             "assets/icon_sound.svg", "assets/icon_arrow_down.svg", "assets/icon_arrow_up.svg",
             "assets/previous_icon.svg", "assets/play_icon.svg", "assets/pause_icon.svg",
             "assets/next_icon.svg", "assets/empty_video.svg", "assets/clock_icon.svg",
             "assets/weight_icon.svg", "assets/icon_body.svg", "assets/type_icon.svg",
             "assets/stat_icon.svg"})
        QTest::newRow(path) << QString::fromLatin1(path) << icon;
    QTest::newRow("assets/kinu_logo_white.svg") << QStringLiteral("assets/kinu_logo_white.svg")
                                                << QSizeF(120, 40);
}

void TestAssets::svgLoads()
{
    QFETCH(QString, path);
    QFETCH(QSizeF, viewBox);

    // QtSvg warns about any element or attribute it does not support.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The file is parsed in this constructor, so the rule that warnings fail the test has to be in
    // place before it.
    QSvgRenderer renderer(QStringLiteral(":/") + path);
    QVERIFY(renderer.isValid());
    QVERIFY(!renderer.viewBoxF().isEmpty());
    QCOMPARE(renderer.viewBoxF().size(), viewBox);

    // Something is drawn, and it stays inside the picture.
    QImage image(viewBox.toSize() * 4, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the count below would be meaningless.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // Painting has to be finished before the pixels are read.
    painter.end();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    // At least a fiftieth must be covered: a 24 x 24 icon is painted at 96 x 96, 9216 pixels, so
    // more than 184 have to be opaque.
    QVERIFY2(opaque > image.width() * image.height() / 50, qPrintable(QString::number(opaque)));
    // A picture covered to the last pixel would mean a solid background or a shape that overflows
    // the view box.
    QVERIFY(opaque < image.width() * image.height());
}

void TestAssets::pictureLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("minHeight");
    QTest::addColumn<bool>("transparent");

    // Shown 16 high in the footer; drawn at three times that.
    QTest::newRow("logo") << QStringLiteral("assets/kinu_logo_small.png") << 48 << true;
    // Shown at 200 x 200 on the directory cards.
    QTest::newRow("assessments") << QStringLiteral("assets/assessments_thumbnail.png") << 400 << false;
    QTest::newRow("prescriptions") << QStringLiteral("assets/prescriptions_thumbnail.png") << 400 << false;
}

void TestAssets::pictureLoads()
{
    QFETCH(QString, path);
    QFETCH(int, minHeight);
    QFETCH(bool, transparent);

    const QImage image(QStringLiteral(":/") + path);
    QVERIFY(!image.isNull());
    QVERIFY(image.height() >= minHeight);
    // This only tells whether the format has an alpha channel; the corner pixel below shows that
    // the transparency is really used.
    QCOMPARE(image.hasAlphaChannel(), transparent);
    if (transparent) {
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
}

void TestAssets::soundIsMp3_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"audio-welcome.mp3", "audio-half-way.mp3", "audio-countdown.mp3",
                             "audio-complete.mp3"})
        QTest::newRow(name) << QStringLiteral(":/audio/") + QLatin1String(name);
}

void TestAssets::soundIsMp3()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Rules out an empty or placeholder file, and makes the reads of the first bytes valid.
    QVERIFY(data.size() > 1000);

    qsizetype frame = 0;
    if (data.startsWith("ID3")) {
        QVERIFY(data.size() > 10);
        // ID3v2 header: "ID3", version (2 bytes), flags, then the tag size as four 7-bit bytes.
        const auto b = [&](int i) { return quint32(quint8(data.at(i))); };
        // The size in the header does not count the header's own 10 bytes. Each byte carries 7
        // bits: size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the first audio frame is expected
        // at 267.
        frame = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    }
    // A damaged tag size could point past the end of the data, where at() must not be called.
    QVERIFY(frame + 4 <= data.size());
    // MPEG audio frame sync (11 set bits), MPEG-1 layer III.
    QCOMPARE(quint8(data.at(frame)), quint8(0xFF));
    // The lowest bit only says whether a checksum follows, so it is masked out: 0xFB and 0xFA both
    // pass.
    QCOMPARE(quint8(data.at(frame + 1)) & 0xFE, 0xFA);
}

bool TestAssets::fontsBundled()
{
    // True when at least one .ttf file is in the resources.
    return !QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")}, QDir::Files).isEmpty();
}

void TestAssets::fontsRegister()
{
    if (!fontsBundled())
        QSKIP("no fonts bundled: run scripts/fetch-font before configuring");

    const QStringList families = kinu::registerFonts();
    QVERIFY2(families.contains(QStringLiteral("Montserrat")), qPrintable(families.join(u", ")));
    // A repeated call has to give the same families, since the tests below call it again in the
    // same process.
    QCOMPARE(kinu::registerFonts(), families);
}

void TestAssets::fontWeightAvailable_data()
{
    QTest::addColumn<int>("weight");
    for (int weight : {400, 500, 600, 700, 800, 900})
        QTest::newRow(qPrintable(QString::number(weight))) << weight;
}

void TestAssets::fontWeightAvailable()
{
    QFETCH(int, weight);
    if (!fontsBundled())
        QSKIP("no fonts bundled: run scripts/fetch-font before configuring");

    kinu::registerFonts();
    QFont font(QStringLiteral("Montserrat"));
    font.setWeight(QFont::Weight(weight));
    const QFontInfo info(font);
    QCOMPARE(info.family(), QStringLiteral("Montserrat"));
    // QFontInfo describes the font that was matched, not the one requested. If the file for 500
    // were missing, Qt would settle for a neighbouring weight and the numbers would differ.
    QCOMPARE(int(info.weight()), weight);
}

// The fonts are bundled cut down to their Latin characters: every weight still draws the letters of the western
// and central European languages and the punctuation that texts use, with its own glyphs.
void TestAssets::fontsCoverLatinText_data()
{
    QTest::addColumn<QString>("file");
    if (!fontsBundled())
        return;
    for (const QString &file : QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QTest::newRow(qPrintable(file)) << QStringLiteral(":/fonts/") + file;
}

void TestAssets::fontsCoverLatinText()
{
    // This comes before QFETCH because without fonts the data function adds no rows; QtTest then
    // runs the function once with no data to fetch.
    if (!fontsBundled())
        QSKIP("no fonts bundled: run scripts/fetch-font before configuring");
    QFETCH(QString, file);
    QFile data(file);
    QVERIFY(data.open(QIODevice::ReadOnly));
    // A raw font looks at this one file only. A QFont could borrow missing characters from other
    // fonts on the machine and hide the gap.
    const QRawFont font(data.readAll(), 16);
    QVERIFY(font.isValid());

    QString text;
    // Printable only: not the control characters, and not the soft hyphen, which the font never had (it is a
    // break hint, not drawn).
    for (char32_t c = 0x20; c <= 0x17F; ++c) {
        // Leaves 0x20 to 0x7E and 0xA1 to 0x17F without 0xAD.
        if ((c < 0x7F || c >= 0xA1) && c != 0xAD)
            text += QChar(c);
    }
    text += QStringLiteral("\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u2026\u20AC\u2122\u2190\u2192\u2212");
    // All missing characters are gathered first, so that one failure shows the complete list.
    QString missing;
    for (QChar c : text) {
        if (!font.supportsCharacter(c))
            missing += c;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
