// What a host hears while a user goes through the module: whole flows, tapped through the window offscreen on the
// virtual clock against the reference backend in this process, each checked against the exact sequence of
// "moduleEvent" calls the host's handler received, with their fields. No event ever carries the API key, the
// user's token or an answer's value.

#include "in_process_backend.h"
#include "module_driver.h"
#include "module_events.h"
#include "prescription_overview_controller.h"
#include "router.h"
#include "session_progress_store.h"
#include "support/closed_port.h"
#include "workout_routes.h"
#include "workout_session_view_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

// This key and the token below are long, distinctive strings because flows() searches the raw JSON
// of each event for them, and a short value could turn up there by chance.
const QString kApiKey = QStringLiteral("events-e2e-key");
const QString kUserToken = QStringLiteral("events-e2e-user-token");
// The fixed wall-clock time every run starts from. It is given to the module as an override, and
// it is also the lower bound for the first event's "at" in flows().
const QDateTime kWallClockAtStart(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC);
constexpr int kDeepSquat = 1;       // "Drop-down", one side
constexpr int kSingleLegBalance = 5; // "Multiple Choice", bilateral

// Each value is one branch of play() and one row of flows_data(), so a new flow needs both.
enum class Flow { WorkoutWithSkipAndPause, WorkoutLeftThroughDialog, WorkoutResumedAfterKill, BilateralAssessment, Prescription, LoadFailure };

// An event as the table writes it: its type, then its fields by name ("workoutPaused cause=user"); objects as
// compact JSON. The envelope (schema, time, user) is checked apart.
QString eventText(const QJsonObject &event)
{
    // QJsonObject iterates in key order, so after the type the fields come out alphabetically
    // whatever order the module set them in. Expected lines must be written that way too: "index"
    // before "secondsPlayed", and the workout's id and name last.
    QStringList words{event.value(QLatin1String("type")).toString()};
    for (auto it = event.begin(); it != event.end(); ++it) {
        if (it.key() == QLatin1String("type") || it.key() == QLatin1String("schema") || it.key() == QLatin1String("at")
            || it.key() == QLatin1String("userId"))
            continue;
        const QJsonValue v = it.value();
        QString text;
        // QJsonDocument takes only an object or an array at its top level, so a bare number or
        // boolean is wrapped in an array and the brackets are cut off again: 9 becomes "[9]", then
        // "[9", then "9".
        if (v.isString())
            text = v.toString();
        else if (v.isObject())
            text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        else
            text = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).chopped(1).mid(1);
        words << it.key() + QLatin1Char('=') + text;
    }
    // Values are not quoted or escaped, so a name with a space runs on as in "workoutName=Morning
    // Mobility". The text is for comparing whole lines, not for splitting back into fields.
    return words.join(QLatin1Char(' '));
}

// The pre-made workout the flows play ("Morning Mobility", the first on "minis") as its events name it.
const QString kWorkout = QStringLiteral("workoutId=1 workoutName=Morning Mobility");

// From the pre-made workouts to the session's start.
QStringList toTheSession()
{
    // The 540 planned seconds are the nine exercises of playedOut() at 60 seconds each. The
    // session screen is reported before the workout's start, and the comparison in flows() holds
    // that order.
    return {"moduleOpened path=/minis startingPage=minis", "screenShown path=/minis", "screenShown path=/plexo-session-loading",
            "screenShown path=/plexo-session-overview", "screenShown path=/workout-session-screen",
            "workoutStarted exerciseCount=9 plannedSeconds=540 source=premade templateId=1 " + kWorkout};
}

// The workout's exercises from `from` on, each played out.
QStringList playedOut(int from)
{
    // Ids 15, 22 and 3 come twice, at positions 2 to 4 and again at 5 to 7, so only the index
    // tells the two rounds apart.
    const QList<std::pair<int, QString>> exercises{{1, "Chin Tucks"},  {8, "Cat-Cow"},     {15, "Hip Flexor Stretch"},
                                                   {22, "Ankle Rocks"}, {3, "Wall Angels"}, {15, "Hip Flexor Stretch"},
                                                   {22, "Ankle Rocks"}, {3, "Wall Angels"}, {26, "Child's Pose"}};
    QStringList lines;
    // The index reported is the place in the whole workout, not in the part played: playedOut(1)
    // gives eight lines, with index 1 to 8.
    for (int i = from; i < exercises.size(); ++i)
        lines << QStringLiteral("exerciseCompleted exerciseId=%1 exerciseName=%2 index=%3 secondsPlayed=60 skipped=false ")
                         .arg(exercises.at(i).first)
                         .arg(exercises.at(i).second)
                         .arg(i)
                     + kWorkout;
    return lines;
}

// The seconds are those really played, a skipped exercise's included: eight full exercises and one
// skipped after 3 seconds make 8 x 60 + 3 = 483, while all nine played out make 540. The summary
// describes the workout as planned, so it still says 9 exercises when one was skipped.
QString completed(int played, int skipped, int seconds)
{
    return QStringLiteral("workoutCompleted exercisesCompleted=%1 exercisesSkipped=%2 secondsPlayed=%3 "
                          "summary={\"bodyArea\":\"Full Body\",\"exercises\":9,\"focus\":\"Mobility\",\"minutes\":10,"
                          "\"workoutName\":\"Morning Mobility\"} ")
               .arg(played)
               .arg(skipped)
               .arg(seconds)
        + kWorkout;
}

} // namespace

// Each row runs init(), then flows(), which has play() act the user's part and then checks what
// the driver recorded, then cleanup(). The helpers return bool or a pointer instead of using
// QVERIFY, which can only return from a void function; play() does the verifying.
class TestModuleEventsFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<InProcessBackend> m_backend; // one per row, so the workouts it generates are numbered from 1
    ModuleDriver m_driver;
    // Not owned: the clock itself is handed over with the options. Each startOn() points this at
    // the new run's clock, so it must not be used between a stop() and the next startOn().
    VirtualClock *m_clock = nullptr;
    // Lives as long as the test object, so what one row saves is still in the folder during later
    // rows. Each row goes by a user id of its own.
    QTemporaryDir m_device;

    // Starts the module for one run. A flow that needs a second run calls m_driver.stop() first.
    // An empty baseUrl keeps the address of the row's own backend.
    void startOn(const QString &user, const QString &startingPage, std::optional<int> assessmentId = std::nullopt,
                 QString baseUrl = {})
    {
        ModuleRuntime::Options options = ModuleDriver::fakeVideoOptions();
        auto clock = std::make_unique<VirtualClock>();
        // The raw pointer has to be taken before the move below, which leaves the local unique_ptr
        // empty.
        m_clock = clock.get();
        options.clock = std::move(clock);
        options.overrides.push_back(Override::value(wallClockAtStartProvider, kWallClockAtStart));
        // One device for every run of a row, so a session cut short is there for the next module to take up.
        options.overrides.push_back(Override::value<std::shared_ptr<SessionProgressStore>>(
            sessionProgressStoreProvider, std::make_shared<SessionProgressStore>(m_device.path())));
        // insert() replaces a value that is already there, so a given baseUrl wins over the
        // backend's own address.
        QJsonObject keys = m_backend->keys(kApiKey, user, startingPage, assessmentId);
        keys.insert(QStringLiteral("userToken"), kUserToken);
        if (!baseUrl.isEmpty())
            keys.insert(QStringLiteral("apiBaseUrl"), baseUrl);
        m_driver.start(keys, std::move(options));
    }

    // Waits up to 10 seconds of real time for the session's view model and gives null when it
    // never appears. The pointer belongs to the running module: after a restart it has to be asked
    // for again.
    WorkoutSessionViewModel *session()
    {
        WorkoutSessionViewModel *vm = nullptr;
        // The predicate assigns vm on each try, so the value returned is the one that ended the
        // wait.
        QTest::qWaitFor([&] { return (vm = m_driver.viewModel<WorkoutSessionViewModel>("workoutSessionViewModel")) != nullptr; }, 10000);
        return vm;
    }

    // From the pre-made workouts to the first exercise of the first one's session.
    bool openFirstExercise()
    {
        // Each step waits for both the route and the item before tapping, as a page's items may
        // not exist yet when the location changes. The first step that fails ends the chain with
        // false.
        if (!QTest::qWaitFor([&] { return m_driver.location() == WorkoutRoutes::minis() && m_driver.item("workoutItem0"); }, 10000)
            || !m_driver.tap("workoutItem0") || !QTest::qWaitFor([&] { return m_driver.location() == WorkoutRoutes::loading(); }, 5000))
            return false;
        // Waiting for the overview does not move the virtual clock, so the time the loading screen
        // takes is passed by hand first.
        m_clock->advance(2s);
        if (!QTest::qWaitFor([&] { return m_driver.location() == WorkoutRoutes::overview() && m_driver.item("getStartedButton"); }, 10000)
            || !m_driver.tap("getStartedButton"))
            return false;
        // The session opens on a step before ComingUp, so it takes two taps on the same button to
        // reach the exercise. The wait between them makes sure the second tap lands on the new
        // step. The null check must stay first, since the later conditions use vm.
        WorkoutSessionViewModel *vm = session();
        if (!vm || !m_driver.tap("stepNextButton")
            || !QTest::qWaitFor([&] { return vm->step() == WorkoutSessionViewModel::ComingUp && m_driver.item("comingUpName"); }, 5000)
            || !m_driver.tap("stepNextButton"))
            return false;
        // The clock is not advanced after the last tap, so the exercise is returned with nothing
        // played yet. The seconds expected in the rows count from here.
        return QTest::qWaitFor([&] { return vm->step() == WorkoutSessionViewModel::Exercise && m_driver.item("nextButton"); }, 5000);
    }

    // Submits the first side of the assessment on the confirm screen's input: the second value (multiple choice,
    // drop-down).
    bool answer(const QString &input)
    {
        // The confirm button exists before it can be used, so the wait is for it to be enabled,
        // which the tap on the input brings about. True means the button was tapped, not that the
        // answer was accepted: callers wait for the dialog that follows.
        return QTest::qWaitFor([&] { return m_driver.item(input) != nullptr; }, 10000) && m_driver.tap(input)
            && QTest::qWaitFor([&] { return m_driver.item("confirmButton") && m_driver.item("confirmButton")->isEnabled(); }, 10000)
            && m_driver.tap("confirmButton");
    }

    bool openConfirmScreen()
    {
        return QTest::qWaitFor([&] { return m_driver.item("inputScoreButton") != nullptr; }, 10000) && m_driver.tap("inputScoreButton")
            && QTest::qWaitFor([&] { return m_driver.location() == QStringLiteral("/assessment-confirm-screen"); }, 10000);
    }

    // A failed QVERIFY or QTRY check returns from this method only, so the caller has to ask
    // whether the test failed before it goes on.
    void play(Flow flow, const QString &user)
    {
        switch (flow) {
        case Flow::WorkoutWithSkipAndPause: {
            startOn(user, QStringLiteral("minis"));
            QVERIFY(openFirstExercise());
            m_clock->advance(2s);
            QVERIFY(m_driver.tap("playPauseButton"));
            m_clock->advance(10s); // paused: nothing of it counts
            QVERIFY(m_driver.tap("playPauseButton"));
            m_clock->advance(1s);
            QVERIFY(m_driver.tap("nextButton")); // skipped 3 s in
            // Far more than the eight remaining minutes of exercise and the steps between them.
            // The time left over must add nothing to the total.
            m_clock->advance(3h);
            QTRY_COMPARE(session()->step(), WorkoutSessionViewModel::Complete);
            QTRY_VERIFY(m_driver.item("completeCloseButton"));
            QVERIFY(m_driver.tap("completeCloseButton"));
            // Closing from the completion screen must ask the host to close exactly once.
            QTRY_COMPARE(m_driver.closeRequests, 1);
            break;
        }
        case Flow::WorkoutLeftThroughDialog:
            startOn(user, QStringLiteral("minis"));
            QVERIFY(openFirstExercise());
            // These 4 seconds are the secondsPlayed expected in workoutLeft. The back button opens
            // the dialog, which pauses the workout, and leaving from there sends no
            // workoutResumed.
            m_clock->advance(4s);
            QVERIFY(m_driver.tap("exerciseBackButton"));
            QTRY_VERIFY(m_driver.item("leaveAnywayButton"));
            m_clock->advance(5s); // behind the dialog: nothing of it counts
            QVERIFY(m_driver.tap("leaveAnywayButton"));
            QTRY_COMPARE(m_driver.location(), WorkoutRoutes::minis());
            break;
        case Flow::WorkoutResumedAfterKill: {
            startOn(user, QStringLiteral("minis"));
            QVERIFY(openFirstExercise());
            // Playing 6 seconds with the position kept at 5 shows that the saved position counts,
            // not the last moment: the next run is expected to report 60 - 5 = 55 seconds left.
            m_clock->advance(6s); // the position was kept 5 s in
            m_driver.stop(); // gone without a word: nothing more is sent
            startOn(user, QStringLiteral("directory"));
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.item("resumeWorkoutCard"), 10000);
            QVERIFY(m_driver.tap("resumeWorkoutCard"));
            // The view model of the stopped run is gone, so the new one is fetched here.
            WorkoutSessionViewModel *vm = session();
            QVERIFY(vm);
            QTRY_VERIFY(m_driver.item("playPauseButton"));
            QVERIFY(m_driver.tap("playPauseButton"));
            // Plays the session to its end. The first exercise still reports 60 seconds, the 5
            // from before the kill and the 55 after it.
            m_clock->advance(3h);
            QTRY_COMPARE(vm->step(), WorkoutSessionViewModel::Complete);
            break;
        }
        case Flow::BilateralAssessment:
            startOn(user, QStringLiteral("assessment"), kSingleLegBalance);
            QVERIFY(openConfirmScreen());
            QVERIFY(answer("choice0"));
            QTRY_VERIFY(m_driver.item("dialogPrimaryButton"));
            QVERIFY(m_driver.tap("dialogPrimaryButton")); // "Go ahead": the right side
            // answer() waits only for its input to exist, not for a dialog to be gone, so that
            // wait is made here before the second side is tapped.
            QTRY_VERIFY(!m_driver.item("dialogPrimaryButton"));
            QVERIFY(answer("choice1"));
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.item("assessmentCompleteDialog"), 10000);
            break;
        case Flow::Prescription: {
            // A submitted assessment gives the user prescriptions; that visit is not the one checked.
            startOn(user, QStringLiteral("assessment"), kDeepSquat);
            QVERIFY(openConfirmScreen());
            QVERIFY(answer("panelHeader1"));
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.item("assessmentCompleteDialog"), 10000);
            // Stopped only once the completion dialog shows, when the answer has been submitted.
            // The row expects the events of the second run alone, beginning with its own
            // moduleOpened.
            m_driver.stop();
            startOn(user, QStringLiteral("prescriptions"));
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.item("segment0Exercise0"), 10000);
            QVERIFY(m_driver.tap("segment0Exercise0"));
            QTRY_COMPARE(m_driver.location(), QStringLiteral("/prescription"));
            auto &player = m_driver.module().container().notifier(prescriptionOverviewControllerProvider);
            // The first plays to its end (its duration and a second), then the preview of the next, which starts.
            m_clock->advance(std::chrono::seconds(player.currentPrescribedExercise().recommendedDuration + 1));
            // The duration is read before the clock moves, while the first exercise is still the
            // current one: 40 seconds and one more make 41. These 5 seconds then cover the
            // preview, after which the second exercise, index 1, reports its start.
            m_clock->advance(5s);
            QCOMPARE(player.currentIndex(), 1);
            break;
        }
        case Flow::LoadFailure:
            // The row's backend keeps running; only the address given to the module refuses
            // connections, which gives the error text expected in the event.
            startOn(user, QStringLiteral("assessments"), std::nullopt, unreachableUrl(QString()));
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.item("goBackButton"), 10000);
            break;
        }
    }

private slots:
    void init()
    {
        // The rows expect workoutId=1, so a backend shared between rows would make the result
        // depend on which rows ran before.
        m_backend = std::make_unique<InProcessBackend>();
        QVERIFY(m_backend->start(kApiKey));
        QVERIFY(m_backend->serveSeedMedia());
    }
    void cleanup()
    {
        // The module is stopped before the backend it talks to is destroyed. QtTest calls this
        // after a failed row too, so a flow that broke off halfway does not leave its module
        // running into the next.
        m_driver.stop();
        m_backend.reset();
    }

    // The expected lists are whole sequences in order: an event too many, one missing or two
    // swapped fails the row.
    void flows_data()
    {
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("answers"); // the values the user chose, which no event may carry

        // The only row in which the user closes the module, so the only one that ends with
        // moduleClosing and its counters. In the others the module is stopped in cleanup(), after
        // the comparison.
        QTest::newRow("workout played to completion with a skip and a pause")
            << Flow::WorkoutWithSkipAndPause << QStringLiteral("events-complete")
            << toTheSession() + QStringList{"workoutPaused cause=user " + kWorkout, "workoutResumed cause=user " + kWorkout,
                                            "exerciseCompleted exerciseId=1 exerciseName=Chin Tucks index=0 secondsPlayed=3 skipped=true " + kWorkout}
                   + playedOut(1)
                   + QStringList{completed(8, 1, 483), "screenShown path=/minis",
                                 "moduleClosing counters={\"assessmentsStarted\":0,\"assessmentsSubmitted\":0,\"exercisesViewed\":0,"
                                 "\"workoutsCompleted\":1,\"workoutsStarted\":1}"}
            << QStringList{};
        QTest::newRow("workout left through the dialog")
            << Flow::WorkoutLeftThroughDialog << QStringLiteral("events-left")
            << toTheSession() + QStringList{"workoutPaused cause=dialog " + kWorkout,
                                            "workoutLeft index=0 secondsPlayed=4 where=dialog " + kWorkout, "screenShown path=/minis"}
            << QStringList{};
        // The first module is gone without a word; the second takes the session up, paused where it was.
        QTest::newRow("workout resumed after a kill")
            << Flow::WorkoutResumedAfterKill << QStringLiteral("events-resumed")
            << QStringList{"moduleOpened path=/ startingPage=directory", "screenShown path=/", "screenShown path=/workout-session-screen",
                           "workoutResumedFromSaved exerciseCount=9 index=0 secondsLeft=55 step=exercise " + kWorkout,
                           "workoutPaused cause=user " + kWorkout, "workoutResumed cause=user " + kWorkout}
                   + playedOut(0) + QStringList{completed(9, 0, 540)}
            << QStringList{};
        // Which assessment, never the answers.
        QTest::newRow("assessment submitted bilaterally")
            << Flow::BilateralAssessment << QStringLiteral("events-bilateral")
            << QStringList{"moduleOpened id=5 path=/assessment/:assessmentId startingPage=assessment",
                   "screenShown id=5 path=/assessment/:assessmentId",
                   "screenShown path=/assessment-confirm-screen",
                   "assessmentSubmitted accepted=true assessmentId=5 assessmentName=Single Leg Balance bilateral=true"}
            << QStringList{QStringLiteral("\"0\""), QStringLiteral("\"1\"")};
        // Both exercises last 40 seconds. The second is started but not played out, so it has no
        // prescriptionCompleted.
        QTest::newRow("prescription played")
            << Flow::Prescription << QStringLiteral("events-prescription")
            << QStringList{"moduleOpened path=/prescriptions startingPage=prescriptions",
                   "screenShown path=/prescriptions",
                   "screenShown path=/prescription",
                   "prescriptionStarted exerciseId=11 exerciseName=Bird Dog seconds=40",
                   "prescriptionCompleted exerciseId=11 exerciseName=Bird Dog seconds=40",
                   "prescriptionStarted exerciseId=14 exerciseName=Glute Bridge seconds=40"}
            << QStringList{};
        // The text the error screen holds, without the key or the token.
        QTest::newRow("load failure")
            << Flow::LoadFailure << QStringLiteral("events-failure")
            << QStringList{"moduleOpened path=/assessments startingPage=assessments",
                   "screenShown path=/assessments",
                   "loadFailed error=GET /api/v1/assessments failed: Connection refused path=/assessments"}
            << QStringList{};
    }
    void flows()
    {
        QFETCH(Flow, flow);
        QFETCH(QString, user);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, answers);

        play(flow, user);
        // Without this, a flow that broke off would also be compared with its expected events, and
        // that second failure would hide the step that really went wrong.
        if (QTest::currentTestFailed())
            return;
        // Events wait in a queue before they reach the host's handler, so the record is complete
        // only when the queue is empty. Comparing sooner could miss the last ones.
        QTRY_COMPARE(m_driver.module().container().read(moduleEventsProvider)->queued(), qsizetype(0));

        QStringList received;
        QDateTime last = kWallClockAtStart;
        for (const QJsonObject &event : std::as_const(m_driver.moduleEvents)) {
            received << eventText(event);
            QCOMPARE(event.value(QLatin1String("schema")).toInt(), 1);
            QCOMPARE(event.value(QLatin1String("userId")).toString(), user);
            const QDateTime at = QDateTime::fromString(event.value(QLatin1String("at")).toString(), Qt::ISODateWithMs);
            // Equal times are allowed, since several events can be sent without the virtual clock
            // moving between them. Going backwards is not.
            QVERIFY2(at >= last, qPrintable(eventText(event)));
            last = at;
            // The secrets and answers are looked for in the event's full JSON, envelope included,
            // because eventText() leaves some fields out.
            const QByteArray text = QJsonDocument(event).toJson(QJsonDocument::Compact);
            QVERIFY2(!text.contains(kApiKey.toUtf8()) && !text.contains(kUserToken.toUtf8()), text.constData());
            // The answers are listed with their JSON quotes, so "0" is found only as a string
            // value or key of its own and not inside a number such as secondsPlayed=60 or a time.
            for (const QString &answer : answers)
                QVERIFY2(!text.contains(answer.toUtf8()), text.constData());
        }
        // QCOMPARE on lists reports only the first difference, so the whole sequence is printed
        // first.
        if (received != expected)
            qWarning().noquote() << "received:\n" + received.join(QLatin1Char('\n'));
        QCOMPARE(received, expected);
    }
};

QTEST_MAIN(TestModuleEventsFlows)
#include "tst_module_events_flows.moc"
