#include "media_address.h"

#include <QTest>

using namespace kinu;

// The one reading of a media address: every spelling of one address gives one QUrl, equal to the others (a cache
// or a player comparing addresses sees one address), and only web addresses with a host are media addresses.
class TestMediaAddress : public QObject {
    Q_OBJECT
private slots:
    void spellingsOfOneAddressAreEqual_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("blank in the path") << "http://127.0.0.1/media/Glute Bridge.mp4" << "http://127.0.0.1/media/Glute%20Bridge.mp4";
        QTest::newRow("escaped blank") << "http://127.0.0.1/media/Glute%20Bridge.mp4" << "http://127.0.0.1/media/Glute%20Bridge.mp4";
        QTest::newRow("blanks around") << "  https://127.0.0.1/v.mp4\n" << "https://127.0.0.1/v.mp4";
        QTest::newRow("bar") << "http://127.0.0.1/a|b.png" << "http://127.0.0.1/a%7Cb.png";
        QTest::newRow("letters beyond ASCII") << "http://127.0.0.1/übung.mp4" << "http://127.0.0.1/%C3%BCbung.mp4";
        // Found by fuzzing: QUrl keeps a "#" inside a fragment as typed, unequal to the same fragment read as "%23".
        QTest::newRow("hash inside the fragment") << "https://[::1]/v.mp4#t=1#x" << "https://[::1]/v.mp4#t=1%23x";
    }
    void spellingsOfOneAddressAreEqual()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, encoded);
        const std::optional<QUrl> address = mediaAddress(spelling);
        QVERIFY(address);
        QCOMPARE(address->toString(QUrl::FullyEncoded), encoded);
        QCOMPARE(mediaAddress(encoded), address);
        QCOMPARE(mediaAddress(address->toString(QUrl::FullyEncoded)), address);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "/media/v.mp4";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/v.mp4";
        QTest::newRow("file") << "file:///tmp/v.mp4";
        QTest::newRow("no host") << "http:///v.mp4";
        QTest::newRow("bad port") << "http://127.0.0.1:99999/v.mp4";
    }
    void refused()
    {
        QFETCH(QString, text);
        QVERIFY(!mediaAddress(text));
    }
};

QTEST_GUILESS_MAIN(TestMediaAddress)
#include "tst_media_address.moc"
