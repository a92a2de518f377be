// The two prescription screens' view models on the virtual clock: what the list shows and what a tap on an
// exercise does; the player screen's controls, its audio settings dialog, the instructions, focus loss and the
// screen kept awake while an exercise runs.

#include "prescription_harness.h"

#include "prescription_categories_view_model.h"
#include "prescription_overview_view_model.h"
#include "router.h"
#include "usage_data_manager.h"

#include <QAbstractItemModelTester>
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

    // Each segment's exercises are a list model of their own, kept with the segment's row across a reload and
    // changed row by row: a kept segment keeps its model and its rows' delegates.
    void exercisesOfASegmentFollowItsRow()
    {
        PrescriptionHarness h;
        PrescriptionCategoriesViewModel vm;
        vm.attach(*h.container);
        h.clock->advance(0ms);
        ListModelBase *segments = vm.segments();
        QAbstractItemModelTester segmentsTester(segments, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto exercisesOf = [&](int row) {
            return segments->data(segments->index(row), segments->roleNames().key("exercises")).value<ListModelBase *>();
        };
        ListModelBase *hips = exercisesOf(0);
        QVERIFY(hips);
        QAbstractItemModelTester hipsTester(hips, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto names = [](ListModelBase *model) {
            QStringList out;
            for (int row = 0; row < model->count(); ++row)
                out << model->data(model->index(row), model->roleNames().key("name")).toString() + QLatin1Char('#')
                           + model->data(model->index(row), model->roleNames().key("exerciseId")).toString();
            return out;
        };
        QCOMPARE(names(hips), (QStringList{"a#1", "b#2"}));
        QPointer<ListModelBase> ankles = exercisesOf(1);

        QSignalSpy inserted(hips, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(hips, &QAbstractItemModel::modelReset);
        h.repository->segments = {segment(5, "Hips", {prescribed(1, "a", 10), prescribed(2, "b", 6), prescribed(6, "e", 12)})};
        h.container->invalidate(prescriptionCategoriesControllerProvider);
        h.clock->advance(0ms);
        QCOMPARE(segments->count(), 1);
        QCOMPARE(exercisesOf(0), hips);
        QCOMPARE(names(hips), (QStringList{"a#1", "b#2", "e#6"}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ankles.isNull());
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
        QVERIFY(s.vm.controls()->running());
        QCOMPARE(s.h.keepAwake->events.filter("acquire").size(), 1);
        s.vm.controls()->playPause();
        QVERIFY(!s.vm.controls()->running());
        QCOMPARE(s.h.keepAwake->events.last(), QStringLiteral("screen may sleep"));
        QVERIFY(!s.countingDown());
        s.vm.controls()->playPause();
        QVERIFY(s.vm.controls()->running());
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
            s.vm.controls()->playPause();
        s.vm.controls()->openAudioSettings();
        QVERIFY(s.vm.controls()->audioDialogShown());
        QVERIFY(!s.vm.controls()->running());
        QVERIFY(!s.countingDown());
        if (closeWith == QLatin1String("close"))
            s.vm.controls()->closeAudioSettings();
        else if (closeWith == QLatin1String("outside"))
            s.vm.controls()->dismissAudioSettings();
        else
            s.vm.controls()->confirmAudioSettings();
        QVERIFY(!s.vm.controls()->audioDialogShown());
        QCOMPARE(s.vm.controls()->running(), runsAfter);
        QCOMPARE(s.countingDown(), runsAfter);
    }

    // The instructions pause the countdown and the tips but not the video; closing them resumes both.
    void instructions()
    {
        OnExercise s(3s); // the tips play
        FakeAudioPlayer *tips = s.h.audio->playerFor(s.h.localClip(tipsClipOf("a")));
        QVERIFY(tips && tips->isPlaying());
        s.vm.controls()->toggleInstructions();
        QVERIFY(s.vm.controls()->instructionsShown());
        QVERIFY(!s.countingDown());
        QVERIFY(tips->isPaused());
        s.vm.controls()->toggleInstructions();
        QVERIFY(!s.vm.controls()->instructionsShown());
        QVERIFY(s.countingDown());
        QVERIFY(tips->isPlaying());
    }

    // A preview closes the instructions; the preview's controls go back and on.
    void preview()
    {
        OnExercise s;
        // The instructions over an exercise the user paused keep it paused, open and closed again.
        s.vm.controls()->playPause();
        s.vm.controls()->toggleInstructions();
        QVERIFY(s.vm.controls()->instructionsShown());
        QVERIFY(!s.vm.controls()->running());
        QVERIFY(!s.countingDown());
        s.vm.controls()->toggleInstructions();
        QVERIFY(!s.vm.controls()->running());
        s.vm.controls()->playPause();
        s.vm.controls()->toggleInstructions();
        s.h.clock->advance(2s); // held by the instructions
        s.vm.controls()->toggleInstructions();
        s.h.clock->advance(9s); // a ends after 11 s of running
        QCOMPARE(s.vm.step(), PrescriptionOverviewViewModel::Preview);
        QVERIFY(!s.vm.controls()->instructionsShown());
        QCOMPARE(s.vm.exerciseName(), QStringLiteral("b"));
        QCOMPARE(s.vm.seconds(), 5);
        s.vm.previewNext();
        QCOMPARE(s.vm.step(), PrescriptionOverviewViewModel::Exercise);
        QCOMPARE(s.vm.exerciseName(), QStringLiteral("b"));
        QCOMPARE(s.vm.duration(), 6);
        s.vm.previousDoubleTapped();
        QCOMPARE(s.vm.exerciseName(), QStringLiteral("a"));
    }

    // Losing focus pauses a running exercise; it stays paused when focus comes back, until the user resumes.
    void focusLoss()
    {
        OnExercise s;
        s.vm.controls()->focusLost();
        QVERIFY(!s.vm.controls()->running());
        QVERIFY(!s.countingDown());
        s.vm.controls()->focusLost();
        s.vm.controls()->focusGained();
        QVERIFY(!s.vm.controls()->running());
        QVERIFY(!s.countingDown());
        s.vm.controls()->playPause();
        QVERIFY(s.vm.controls()->running());
        QVERIFY(s.countingDown());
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
