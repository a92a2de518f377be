/*
 * Plays real sound files through QtAudioPlayer and checks what callers can rely on: loading,
 * length, playing to the end, pausing, rewinding and releasing. The sound files are prepared once
 * in a temporary directory, and each test then makes its own player and waits for its load to end
 * before commanding it. A load that goes wrong is reported as an outcome with a message, which the
 * tests compare word for word. One helper carries the shared rule that a started sound must come
 * to rest by itself.
 */
#include "media/task_outcome.h"
#include "media/test_videos.h"
#include "qt_audio_player.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// The QtMultimedia player on real sounds, decoded by GStreamer. Machines without a sound device play silently or
// report an error; either way a played sound comes to a stop and nothing crashes.
class TestQtAudioPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString tonePath;

    // Plays the sound and waits until it has stopped by itself: finished(), or a playback error (logged).
    static void playThrough(AudioPlayer &player)
    {
        // The spy must exist before play(), or an early finished() would go uncounted. An end
        // through an error gives a count of 0 and a normal end gives 1, so both pass; 2 would mean
        // one run was reported twice.
        QSignalSpy finished(&player, &AudioPlayer::finished);
        player.play();
        QVERIFY(player.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 15000);
        QVERIFY(finished.size() <= 1);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole test class, so the tests below can count on the
        // files being there.
        if (makeTestSound(dir.path()).isEmpty())
            QSKIP("ffmpeg is missing or cannot make the test sound");
        tonePath = dir.filePath("tone.mp3");
        QFile garbage(dir.filePath("garbage.mp3"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // 5000 bytes of the letter z make a file that exists and can be read but holds no sound,
        // which separates a decoding failure from a missing file.
        garbage.write(QByteArray(5000, 'z'));
    }

    void loadsAndKnowsTheLength()
    {
        auto player = makeAudioPlayer<QtAudioPlayer>();
        const auto outcome = outcomeOf(player->load(QUrl::fromLocalFile(tonePath)));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QVERIFY(player->isLoaded());
        // The range leaves room for the padding and rounding of an encoded file of about one
        // second: 1045 ms would pass, 850 ms would not.
        QVERIFY2(player->durationMs() >= 900 && player->durationMs() <= 1200, qPrintable(QString::number(player->durationMs())));
    }

    void bundledSoundsLoadFromTheResources_data()
    {
        QTest::addColumn<QString>("source");
        for (const char *name : {"audio-welcome.mp3", "audio-half-way.mp3", "audio-countdown.mp3", "audio-complete.mp3"})
            QTest::newRow(name) << QStringLiteral("qrc:/audio/") + QLatin1String(name);
    }
    void bundledSoundsLoadFromTheResources()
    {
        QFETCH(QString, source);
        // QFile wants the ":" form of a resource path. For example "qrc:/audio/audio-welcome.mp3"
        // has the path "/audio/audio-welcome.mp3" and is looked up as ":/audio/audio-welcome.mp3".
        // Checking this first tells an unbundled file from one that cannot be decoded.
        QVERIFY(QFile::exists(":" + QUrl(source).path()));
        auto player = makeAudioPlayer<QtAudioPlayer>();
        const auto outcome = outcomeOf(player->load(QUrl(source)));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message));
        QVERIFY(player->durationMs() > 0);
    }

    void playsToTheEndAndAgain()
    {
        auto player = makeAudioPlayer<QtAudioPlayer>();
        QVERIFY(!outcomeOf(player->load(QUrl::fromLocalFile(tonePath))).failed);
        playThrough(*player);
        // Played to its end (or stopped by the device): a new play starts again.
        playThrough(*player);
        player->stop();
        player->release();
        // After release() a play() must be ignored, although the same player has just played
        // twice.
        player->play();
        QVERIFY(!player->isPlaying());
    }

    void pauseStopAndRewindWhilePlaying()
    {
        auto player = makeAudioPlayer<QtAudioPlayer>();
        QVERIFY(!outcomeOf(player->load(QUrl::fromLocalFile(tonePath))).failed);
        player->play();
        player->pause();
        QVERIFY(player->isPaused());
        player->seekToStart();
        player->play();
        player->stop();
        QVERIFY(!player->isPlaying());
        playThrough(*player);
    }

    void unplayableSoundsFailToLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("not a sound") << "garbage.mp3";
        QTest::newRow("missing") << "missing.mp3";
    }
    void unplayableSoundsFailToLoad()
    {
        QFETCH(QString, file);
        auto player = makeAudioPlayer<QtAudioPlayer>();
        const auto outcome = outcomeOf(player->load(QUrl::fromLocalFile(dir.filePath(file))));
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.message, "Failed to load sound");
        // A player whose load failed must take play() without starting.
        player->play();
        QVERIFY(!player->isPlaying());
    }

    void releaseWhileLoadingEndsTheLoad()
    {
        auto player = makeAudioPlayer<QtAudioPlayer>();
        // The load is only captured here, not waited for, so that release() comes while it is
        // still pending. The wait afterwards proves that releasing ends the load with its own
        // message and does not leave the caller hanging.
        auto pending = captureTaskOutcome(player->load(QUrl::fromLocalFile(tonePath)));
        player->release();
        const auto outcome = QCoro::waitFor(std::move(pending));
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.message, "The sound was released");
    }
};

QTEST_MAIN(TestQtAudioPlayer)
#include "tst_qt_audio_player.moc"
