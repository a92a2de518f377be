// A player's switches for its sound cues: all on at first, one flipped per operation, kept for the module's life,
// and two players' switches apart.

#include "audio_settings_controller.h"

#include <QtTest>

using namespace kinu;

namespace {
// Two players' switches, defined as each player defines its own.
const AudioSettingsProvider audioSettingsControllerProvider("audioSettingsControllerProvider", Lifetime::KeepAlive);
// Has the same class and lifetime as the definition above, so only its identity sets it apart. The
// container has to keep state per definition, not per class.
const AudioSettingsProvider otherPlayerSettingsProvider("otherPlayerSettingsProvider", Lifetime::KeepAlive);
} // namespace

// Lets the test table below carry the settings as a column. It specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(kinu::AudioSettings)

class TestAudioSettingsController : public QObject {
    Q_OBJECT

private slots:
    // Comparing the text checks the three values and also the names and order that toString
    // prints.
    void allCuesAreOnAtFirst()
    {
        Container container;
        QCOMPARE(container.read(audioSettingsControllerProvider).toString(),
                 "AudioSettings(audioName: true, timingCues: true, formTips: true)");
    }

    // Each row expects false in just the place of the switch it operates, in the order name,
    // timing, tips.
    void eachOperationFlipsOneSwitch_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<AudioSettings>("flipped");
        QTest::newRow("audio name") << "setAudioName" << AudioSettings{false, true, true};
        QTest::newRow("timing cues") << "setTimingCues" << AudioSettings{true, false, true};
        QTest::newRow("form tips") << "setFormTips" << AudioSettings{true, true, false};
    }
    void eachOperationFlipsOneSwitch()
    {
        QFETCH(QString, operation);
        QFETCH(AudioSettings, flipped);
        Container container;
        QList<AudioSettings> seen;
        // The listener hears changes only, not the state at the time of listening, which is why
        // two flips leave exactly two entries in the list.
        const auto subscription = container.listen(audioSettingsControllerProvider,
                                                   [&](const AudioSettings &, const AudioSettings &next) { seen << next; });
        auto &settings = container.notifier(audioSettingsControllerProvider);
        const auto flip = [&] {
            if (operation == "setAudioName")
                settings.setAudioName();
            else if (operation == "setTimingCues")
                settings.setTimingCues();
            else
                settings.setFormTips();
        };
        flip();
        QCOMPARE(container.read(audioSettingsControllerProvider), flipped);
        // The operations take no value, they invert: {false, true, true} goes back to all on,
        // which equals a default AudioSettings.
        flip();
        QCOMPARE(container.read(audioSettingsControllerProvider), AudioSettings{});
        QCOMPARE(seen, (QList<AudioSettings>{flipped, AudioSettings{}}));
    }

    void switchesOutliveTheirScreens()
    {
        Container container;
        {
            // Lives only to the end of the inner block, as a screen's observer would, and leaves
            // the settings unobserved with the tips switched off.
            const auto subscription = container.listen(audioSettingsControllerProvider, [](const AudioSettings &, const AudioSettings &) {});
            container.notifier(audioSettingsControllerProvider).setFormTips();
        }
        // Gives a release queued on the event loop its turn. Without it the next check could pass
        // just because the release was still waiting.
        QCoreApplication::processEvents();
        QVERIFY(container.exists(audioSettingsControllerProvider));
        QCOMPARE(container.read(audioSettingsControllerProvider).formTips, false);
    }

    // Another player's switches are a second definition on the same class: a holder of its own.
    void aSecondDefinitionHoldsItsOwnSwitches()
    {
        // Declared before the container, so it is destroyed after it and outlives the state held
        // under it.
        const NotifierProvider<AudioSettingsController> otherSettings("otherAudioSettingsControllerProvider", Lifetime::KeepAlive);
        Container container;
        container.notifier(otherSettings).setTimingCues();
        QCOMPARE(container.read(otherSettings).timingCues, false);
        QCOMPARE(container.read(audioSettingsControllerProvider).timingCues, true);
    }

    // Switching a cue off for one player leaves the other's as they are, and the other way round.
    void eachPlayerHasSwitchesOfItsOwn()
    {
        Container container;
        container.notifier(otherPlayerSettingsProvider).setAudioName();
        QVERIFY(!container.read(otherPlayerSettingsProvider).audioName);
        QVERIFY(container.read(audioSettingsControllerProvider).audioName);
        // Flips a different switch from the one above, so a shared holder would show up in either
        // direction.
        container.notifier(audioSettingsControllerProvider).setFormTips();
        QVERIFY(!container.read(audioSettingsControllerProvider).formTips);
        QVERIFY(container.read(otherPlayerSettingsProvider).formTips);
    }
};

QTEST_GUILESS_MAIN(TestAudioSettingsController)
#include "tst_audio_settings_controller.moc"
