// A workout session end to end: the whole module offscreen on the virtual clock against the reference backend in
// this process, driven by taps: GET STARTED on a pre-made workout's overview, the phase title's and the preview's
// next controls, pause and play on the first exercise, next through the first two exercises, the rest left to run,
// and the completion's close, which hands the counters to the host.

#include "in_process_backend.h"
#include "module_driver.h"
#include "router.h"
#include "selected_workout_id.h"
#include "usage_data_manager.h"
#include "workout_routes.h"
#include "workout_session_view_model.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

class TestWorkoutSessionEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

private slots:
    void initTestCase() { QVERIFY(m_backend.start(QStringLiteral("e2e-key"))); }
    void cleanup() { m_driver.stop(); }

    void fromGetStartedToTheHost()
    {
        ModuleRuntime::Options options = ModuleDriver::fakeVideoOptions();
        auto clock = std::make_unique<VirtualClock>();
        VirtualClock *virtualClock = clock.get();
        options.clock = std::move(clock);
        m_driver.start({{"apiKey", "e2e-key"}, {"userId", "e2e-session"}, {"apiBaseUrl", m_backend.server->url().toString()},
                        {"startingPage", "minis"}},
                       std::move(options));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), WorkoutRoutes::minis(), 10000);
        QVERIFY(m_driver.tap("workoutItem0"));
        QTRY_COMPARE(m_driver.location(), WorkoutRoutes::loading());
        virtualClock->advance(2s);
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), WorkoutRoutes::overview(), 10000);

        QVERIFY(m_driver.tap("getStartedButton"));
        QTRY_COMPARE(m_driver.location(), WorkoutRoutes::session());
        WorkoutSessionViewModel *session = nullptr;
        QTRY_VERIFY((session = m_driver.viewModel<WorkoutSessionViewModel>("workoutSessionViewModel")) != nullptr);
        QCOMPARE(session->step(), WorkoutSessionViewModel::Phase);
        QTRY_VERIFY(m_driver.item("phaseTitle"));
        QCOMPARE(m_driver.item("phaseTitle")->property("text").toString().left(8), QStringLiteral("PHASE 1 "));

        QVERIFY(m_driver.tap("stepNextButton"));
        QTRY_COMPARE(session->step(), WorkoutSessionViewModel::ComingUp);
        QTRY_COMPARE(m_driver.item("comingUpName")->property("text").toString(), session->exerciseName());
        QVERIFY(m_driver.tap("stepNextButton"));
        QTRY_COMPARE(session->step(), WorkoutSessionViewModel::Exercise);

        virtualClock->advance(2s);
        QTRY_VERIFY(session->controls()->running());
        QVERIFY(m_driver.tap("playPauseButton"));
        QTRY_VERIFY(!session->controls()->running());
        QVERIFY(m_driver.tap("playPauseButton"));
        QTRY_VERIFY(session->controls()->running());

        // Next on the first exercise: the second one's preview (or its phase title), then the exercise itself.
        QVERIFY(m_driver.tap("nextButton"));
        QTRY_VERIFY(session->step() != WorkoutSessionViewModel::Exercise);
        while (session->step() != WorkoutSessionViewModel::Exercise)
            QVERIFY(m_driver.tap("stepNextButton"));
        QVERIFY(session->moveText().startsWith(QStringLiteral("Move 2 of ")));
        QVERIFY(m_driver.tap("nextButton"));

        // The rest runs on its own.
        virtualClock->advance(3h);
        QTRY_COMPARE(session->step(), WorkoutSessionViewModel::Complete);
        QCOMPARE(m_driver.module().container().read(usageDataManagerProvider).workoutsCompleted, 1);
        QTRY_VERIFY(m_driver.item("completeTitle"));
        QVERIFY(m_driver.tap("completeCloseButton"));
        QTRY_COMPARE(m_driver.closeRequests, 1);
        QCOMPARE(m_driver.hostCalls.size(), 1);
        QVERIFY2(m_driver.hostCalls.first().contains("\"workoutsStarted\":1") && m_driver.hostCalls.first().contains("\"workoutsCompleted\":1"),
                 qPrintable(m_driver.hostCalls.first()));
    }
};

QTEST_MAIN(TestWorkoutSessionEndToEnd)
#include "tst_workout_session_end_to_end.moc"
