// What the assessment screens rely on beyond their view models: the styled question line and the video
// slider's own player.

#include "container.h"
#include "fake_video_player.h"
#include "slider_video_player.h"
#include "styled_pieces.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kinu;

// Checks the markup built from styled text pieces, and the life of a slider's video player from
// attaching to release. In the player tests a harness supplies a container whose factory makes
// fake players, the slider gets its url and is then attached, and the outcome is read from signal
// spies and the fake's command log. The initialization mode chosen for the harness decides whether
// opening succeeds, fails or waits for the test. This declaration lets lists of pieces serve as a
// test data column, so it must precede that use.
Q_DECLARE_METATYPE(QList<kinu::TextPiece>)

namespace {

TextPiece piece(const QString &text, bool styled)
{
    return TextPiece{text, styled};
}

// A container whose slider players are fakes that initialise as told; the players made are kept in `made`.
struct PlayerHarness {
    // The factory captures this and appends to the harness's own list, so a harness must stay
    // where it was built: a copy or move would leave the container writing to the old object.
    explicit PlayerHarness(FakeVideoPlayer::Initialization initialization)
        : container({streamingVideoPlayersFrom([this, initialization](const QUrl &source) -> std::shared_ptr<VideoPlayer> {
              auto player = makeVideoPlayer<FakeVideoPlayer>(source, VideoPlayerOptions{}, initialization);
              made.append(player);
              return player;
          })})
    {
    }
    // Weak pointers, so that the harness never keeps a player alive itself. Declared before the
    // container, the list is constructed first and destroyed last, and so exists whenever the
    // factory can run.
    QList<std::weak_ptr<FakeVideoPlayer>> made;
    Container container;
};

} // namespace

class TestAssessmentScreenHelpers : public QObject {
    Q_OBJECT

private slots:
    void questionLineMarkup_data()
    {
        QTest::addColumn<QList<TextPiece>>("pieces");
        QTest::addColumn<QString>("markup");
        QTest::newRow("side appended") << QList<TextPiece>{piece("Reach forward", false), piece(" Left", true), piece(" Side", false)}
                                       << "Reach forward<font color=\"#ff112233\"> Left</font> Side";
        QTest::newRow("side inside") << QList<TextPiece>{piece("Turn", false), piece(" Right", true), piece(" Side", false), piece(" now", false)}
                                     << "Turn<font color=\"#ff112233\"> Right</font> Side now";
        QTest::newRow("one-sided") << QList<TextPiece>{piece("Squat", false)} << "Squat";
        QTest::newRow("markup characters stay text")
            << QList<TextPiece>{piece("Knee <90 & hip", false), piece(" <b>", true)}
            << "Knee &lt;90 &amp; hip<font color=\"#ff112233\"> &lt;b&gt;</font>";
        QTest::newRow("nothing") << QList<TextPiece>{} << "";
    }
    void questionLineMarkup()
    {
        QFETCH(QList<TextPiece>, pieces);
        QFETCH(QString, markup);
        // The colour is given without alpha, which defaults to 255; hence the expected markup
        // starts with ff, as in #ff112233.
        QCOMPARE(styledMarkup(pieces, QColor(0x11, 0x22, 0x33)), markup);
    }

    void sliderPlayerReportsItsDurationAndSeeks()
    {
        PlayerHarness h(FakeVideoPlayer::Initialization::Manual);
        SliderVideoPlayer slider;
        slider.setUrl(QStringLiteral("http://media/clip.mp4"));
        QSignalSpy initialized(&slider, &SliderVideoPlayer::initialized);
        QSignalSpy positions(&slider, &SliderVideoPlayer::positionReported);
        slider.attach(h.container);
        QCOMPARE(h.made.size(), 1);
        auto player = h.made.first().lock();
        QCOMPARE(player->source(), QUrl(QStringLiteral("http://media/clip.mp4")));

        // Manual mode keeps the player unopened until finishInitialization, so this call surely
        // comes too early. It must leave no trace: the command log and the position count below
        // each show one seek, though two were asked for.
        slider.seekTo(1000); // not open yet: ignored by the player
        QCOMPARE(initialized.size(), 0);
        player->finishInitialization(16, 9);
        QTRY_COMPARE(initialized.size(), 1);
        QCOMPARE(initialized.first().first().toLongLong(), 2000);
        QCOMPARE(slider.aspectRatio(), 16.0 / 9.0);

        slider.seekTo(1000);
        // The test never calls pause itself; the entry shows that the slider pauses the player
        // once it has opened and before the accepted seek.
        QCOMPARE(player->commands(), (QStringList{"initialize", "pause", "seekTo(1000)"}));
        QCOMPARE(positions.size(), 1);
        QCOMPARE(positions.first().first().toLongLong(), 1000);
        // Never played: the slider only shows the frame it is seeked to.
        QVERIFY(!player->isPlaying());
    }

    void sliderPlayerReportsAFailure()
    {
        PlayerHarness h(FakeVideoPlayer::Initialization::FailSoon);
        SliderVideoPlayer slider;
        slider.setUrl(QStringLiteral("http://media/missing.mp4"));
        QSignalSpy failed(&slider, &SliderVideoPlayer::failed);
        QSignalSpy initialized(&slider, &SliderVideoPlayer::initialized);
        slider.attach(h.container);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Failed to load video"));
        QCOMPARE(initialized.size(), 0);
    }

    void sliderPlayerWithoutAddressMakesNoPlayer()
    {
        PlayerHarness h(FakeVideoPlayer::Initialization::SucceedSoon);
        SliderVideoPlayer slider;
        QSignalSpy failed(&slider, &SliderVideoPlayer::failed);
        QSignalSpy initialized(&slider, &SliderVideoPlayer::initialized);
        slider.attach(h.container);
        // Success mode would make a player report soon after attaching. Running the event loop
        // gives such a late signal its chance, so the zero count below means something.
        QCoreApplication::processEvents();
        QVERIFY(h.made.isEmpty());
        QCOMPARE(failed.size() + initialized.size(), 0);
    }

    void sliderPlayerIsReleasedWithItsInput()
    {
        PlayerHarness h(FakeVideoPlayer::Initialization::Manual);
        auto slider = std::make_unique<SliderVideoPlayer>();
        slider->setUrl(QStringLiteral("http://media/clip.mp4"));
        slider->attach(h.container);
        // This strong pointer keeps the fake alive after the slider is gone, so its release flag
        // and command log can still be read.
        auto player = h.made.first().lock();
        // Gone while the video is still opening: the pending initialisation ends quietly.
        slider.reset();
        QVERIFY(player->isReleased());
        QCOMPARE(player->commands(), (QStringList{"initialize", "release"}));
        // Completes the opening after the slider's destruction. Nothing is compared afterwards:
        // the test passes if neither this call nor the events processed next touch the dead
        // slider.
        player->finishInitialization();
        QCoreApplication::processEvents();
    }

    void sliderPlayerKeepsItsFirstAddress()
    {
        PlayerHarness h(FakeVideoPlayer::Initialization::Manual);
        SliderVideoPlayer slider;
        slider.setUrl(QStringLiteral("http://media/a.mp4"));
        slider.attach(h.container);
        // Must be set before the second setUrl. It also acts as a check, since Qt Test fails a
        // test whose expected message never appears.
        QTest::ignoreMessage(QtWarningMsg, "SliderVideoPlayer: the url cannot change once the player is made");
        slider.setUrl(QStringLiteral("http://media/b.mp4"));
        QCOMPARE(slider.url(), QStringLiteral("http://media/a.mp4"));
        QCOMPARE(h.made.size(), 1);
    }
};

QTEST_MAIN(TestAssessmentScreenHelpers)
#include "tst_assessment_screen_helpers.moc"
