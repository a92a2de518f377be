// The two prescription screens' view models on the virtual clock: what the list shows and what a tap on an
// exercise does; the player screen's controls, its audio settings dialog, the instructions, focus loss and the
// screen kept awake while an exercise runs.

#include "prescription_harness.h"

#include "prescription_categories_view_model.h"
#include "prescription_overview_view_model.h"
#include "router.h"
#include "usage_data_manager.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

// The player screen on exercise a (10 s) picked from the list, `into` after it began, its countdown on screen.
struct OnExercise {
    PrescriptionHarness h;
    PrescriptionOverviewViewModel vm;
    Subscription timer;

    explicit OnExercise(Millis into = 2s)
    {
        h.pick(5, 1);
        vm.attach(*h.container);
        timer = h.container->listen(timerControllerProvider(10), [](auto &, auto &) {});
        h.clock->advance(into);
    }
    bool countingDown()
    {
        const QString before = h.display(10);
        h.clock->advance(1s);
        return h.display(10) != before;
    }
};

} // namespace

class TestPrescriptionViewModels : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // The list: segments with exercises only, their headings in capitals, and the footer's shadow only for a long
    // list.
    void list_data()
    {
        QTest::addColumn<QList<BodySegmentExercise>>("segments");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<bool>("footerHasShadow");
        const BodySegmentExercise knees = segment(7, "Knees", {});
        const BodySegmentExercise hips = segment(5, "Hips", {prescribed(1, "a", 10)});
        const BodySegmentExercise ankles = segment(9, "Ankles", {prescribed(3, "c", 8)});
        const BodySegmentExercise neck = segment(2, "Neck", {prescribed(4, "d", 8)});
        QTest::newRow("three, one empty") << QList{hips, knees, ankles} << QStringList{"HIPS", "ANKLES"} << false;
        QTest::newRow("three with exercises") << QList{hips, ankles, neck} << QStringList{"HIPS", "ANKLES", "NECK"} << true;
        QTest::newRow("all empty") << QList{knees} << QStringList{} << false;
        QTest::newRow("none") << QList<BodySegmentExercise>{} << QStringList{} << false;
    }
    void list()
    {
        QFETCH(QList<BodySegmentExercise>, segments);
        QFETCH(QStringList, headings);
        QFETCH(bool, footerHasShadow);
        PrescriptionHarness h(segments);
        PrescriptionCategoriesViewModel vm;
        vm.attach(*h.container);
        h.clock->advance(0ms);
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QStringList shown;
        for (int row = 0; row < vm.segments()->count(); ++row)
            shown << vm.segments()->data(vm.segments()->index(row), vm.segments()->roleNames().key("heading")).toString();
        QCOMPARE(shown, headings);
        QCOMPARE(vm.empty(), headings.isEmpty());
        QCOMPARE(vm.footerHasShadow(), footerHasShadow);
        QCOMPARE(h.repository->askedFor.last(), QStringLiteral("u1"));
    }

    void loadFailure()
    {
        auto repository = std::make_shared<FakeExercisesRepository>();
        repository->failure = QStringLiteral("no such user");
        PrescriptionHarness h(sampleSegments(), repository);
        PrescriptionCategoriesViewModel vm;
        vm.attach(*h.container);
        h.clock->advance(0ms);
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), QStringLiteral("no such user"));
    }

    // A tap selects the exercise, opens the player on it and counts one viewed exercise; every tap counts.
    void openExercise()
    {
        PrescriptionHarness h;
        PrescriptionCategoriesViewModel vm;
        vm.attach(*h.container);
        h.clock->advance(0ms);
        vm.openExercise(9, 3);
        QCOMPARE(h.container->read(selectedPrescribedExerciseIndexProvider), (PrescribedExerciseSelection{9, 3}));
        QCOMPARE(h.container->read(routeProvider)->currentLocation(), PrescriptionsRoutes::overview());
        QCOMPARE(h.container->read(usageDataManagerProvider).exercisesViewed, 1);
        h.container->read(routeProvider)->pop();
        vm.openExercise(9, 3);
        QCOMPARE(h.container->read(usageDataManagerProvider).exercisesViewed, 2);
    }

    // Running follows the exercise's countdown; the screen is kept awake only while it runs.
    void runningAndKeepAwake()
    {
        OnExercise s;
        QVERIFY(s.vm.running());
        QCOMPARE(s.h.keepAwake->events.filter("acquire").size(), 1);
        s.vm.playPause();
        QVERIFY(!s.vm.running());
        QCOMPARE(s.h.keepAwake->events.last(), QStringLiteral("screen may sleep"));
        QVERIFY(!s.countingDown());
        s.vm.playPause();
        QVERIFY(s.vm.running());
        QVERIFY(s.countingDown());
    }

    // The sound button pauses a running exercise before the dialog opens; close resumes it; a tap outside closes
    // the dialog and leaves it paused; CONFIRM resumes.
    void audioDialog_data()
    {
        QTest::addColumn<bool>("pausedFirst");
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("runsAfter");
        QTest::newRow("close resumes") << false << "close" << true;
        QTest::newRow("outside leaves paused") << false << "outside" << false;
        QTest::newRow("confirm resumes") << false << "confirm" << true;
        QTest::newRow("close on a paused exercise resumes nothing") << true << "close" << false;
    }
    void audioDialog()
    {
        QFETCH(bool, pausedFirst);
        QFETCH(QString, closeWith);
        QFETCH(bool, runsAfter);
        OnExercise s;
        if (pausedFirst)
            s.vm.playPause();
        s.vm.openAudioSettings();
        QVERIFY(s.vm.audioDialogShown());
        QVERIFY(!s.vm.running());
        QVERIFY(!s.countingDown());
        if (closeWith == QLatin1String("close"))
            s.vm.closeAudioSettings();
        else if (closeWith == QLatin1String("outside"))
            s.vm.dismissAudioSettings();
        else
            s.vm.confirmAudioSettings();
        QVERIFY(!s.vm.audioDialogShown());
        QCOMPARE(s.vm.running(), runsAfter);
        QCOMPARE(s.countingDown(), runsAfter);
    }

    // The instructions pause the countdown and the tips but not the video; closing them resumes both.
    void instructions()
    {
        OnExercise s(3s); // the tips play
        FakeAudioPlayer *tips = s.h.audio->playerFor(s.h.localClip(tipsClipOf("a")));
        QVERIFY(tips && tips->isPlaying());
        s.vm.toggleInstructions();
        QVERIFY(s.vm.instructionsShown());
        QVERIFY(!s.countingDown());
        QVERIFY(tips->isPaused());
        s.vm.toggleInstructions();
        QVERIFY(!s.vm.instructionsShown());
        QVERIFY(s.countingDown());
        QVERIFY(tips->isPlaying());
    }

    // A preview closes the instructions; the preview's controls go back and on.
    void preview()
    {
        OnExercise s;
        // Opening the instructions on a paused exercise resumes it, so it runs to its end with them open.
        s.vm.playPause();
        s.vm.toggleInstructions();
        QVERIFY(s.vm.instructionsShown());
        QVERIFY(s.vm.running());
        s.h.clock->advance(9s); // a ends 11 s after it began
        QCOMPARE(s.vm.step(), PrescriptionOverviewViewModel::Preview);
        QVERIFY(!s.vm.instructionsShown());
        QCOMPARE(s.vm.exerciseName(), QStringLiteral("b"));
        QCOMPARE(s.vm.seconds(), 5);
        s.vm.previewNext();
        QCOMPARE(s.vm.step(), PrescriptionOverviewViewModel::Exercise);
        QCOMPARE(s.vm.exerciseName(), QStringLiteral("b"));
        QCOMPARE(s.vm.duration(), 6);
        s.vm.previousDoubleTapped();
        QCOMPARE(s.vm.exerciseName(), QStringLiteral("a"));
    }

    // Losing focus pauses a running exercise; it stays paused when focus comes back.
    void focusLoss()
    {
        OnExercise s;
        s.vm.focusLost();
        QVERIFY(!s.vm.running());
        QVERIFY(!s.countingDown());
        s.vm.focusLost();
        QVERIFY(!s.vm.running());
    }

    // Back leaves the player, which then stops, and lets the screen sleep.
    void back()
    {
        OnExercise s;
        s.h.container->read(routeProvider)->push(PrescriptionsRoutes::categories());
        s.h.container->read(routeProvider)->push(PrescriptionsRoutes::overview());
        s.vm.back();
        QCOMPARE(s.h.container->read(routeProvider)->currentLocation(), PrescriptionsRoutes::categories());
        QCOMPARE(s.h.keepAwake->events.last(), QStringLiteral("screen may sleep"));
    }

    // A pick the player does not hold shows the error screen.
    void pickNotFound()
    {
        PrescriptionHarness h;
        h.pick(7, 1);
        PrescriptionOverviewViewModel vm;
        vm.attach(*h.container);
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QVERIFY(!vm.errorMessage().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPrescriptionViewModels)
#include "tst_prescription_view_models.moc"
