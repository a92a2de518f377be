// A workout session kept on the device and taken up again, on the virtual clock: what the session keeps at each
// step and pause, a new module (a new container on the same folder, as after the process was killed) offering it
// to its user only and opening it paused on its step with its countdown where it was, the offer's card, files that
// cannot be read, what completing and leaving leave behind, and the counters.

#include "session_harness.h"

#include "resumable_session_controller.h"
#include "resume_workout_view_model.h"
#include "router.h"
#include "session_progress_store.h"
#include "workout_session_view_model.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

// The device's folder for the kept session; it outlives the containers of a test, as a disk outlives a process.
struct Device {
    QTemporaryDir folder;
    std::shared_ptr<SessionProgressStore> store() const { return std::make_shared<SessionProgressStore>(folder.path()); }
    std::optional<SessionProgress> kept() const { return store()->load(); }
    bool holdsAFile() const { return QFile::exists(store()->path()); }
};

// A module on the device: the sample workout's session harness with the device's store.
struct Module : SessionHarness {
    explicit Module(const Device &device)
        : SessionHarness(sampleWorkout(), std::make_shared<FakeWorkoutRepository>(), std::make_shared<FakeKeepAwake>(),
                         std::make_shared<FakeVideoPlayerService>(), device.store())
    {
    }
    // GET STARTED: the session screen opens and the session starts.
    void startSession()
    {
        container->read(routeProvider)->push(WorkoutRoutes::session());
        start();
    }
    // The start page's offer, as its card observes it.
    std::optional<SessionProgress> offer()
    {
        if (!watchingOffer) {
            offerWatch = container->listen(resumableSessionControllerProvider, [](auto &, auto &) {});
            watchingOffer = true;
        }
        return container->read(resumableSessionControllerProvider);
    }
    // A tap on the card: the session screen opens on the kept session.
    void resume()
    {
        offer();
        container->notifier(resumableSessionControllerProvider).resume();
        start();
    }
    QString shown() { return stepText(container->read(workoutSessionControllerProvider)); }
    // The host sends keys for `user`.
    void keysFor(const QString &user)
    {
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = user,
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .startingPage = QStringLiteral("workout")});
    }
    Subscription offerWatch;
    bool watchingOffer = false;
};

// The display countdown of `seconds`, observed as its TimerText on screen does.
Subscription watchCountdown(Module &m, int seconds)
{
    return m.container->listen(timerControllerProvider(seconds), [](auto &, auto &) {});
}

} // namespace

class TestWorkoutSessionResume : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCoreApplication::processEvents(); }

    // Timeline of the sample workout: phase A 0-5, a1 preview 5-10, a1 10-40, a2 preview 40-45, a2 45-65, phase B
    // 65-70, then b1 twice (preview 5 s, exercise 40 s), complete at 160.
    void keptThenTakenUpPausedWhereItStood_data()
    {
        QTest::addColumn<int>("into");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stepLength");
        QTest::addColumn<QString>("nextShown");

        QTest::newRow("phase title, running") << 2 << false << "phase" << 0 << 3 << "phase 1/2 A" << 5 << "coming a1 1/4";
        QTest::newRow("preview, paused") << 7 << true << "comingUp" << 0 << 3 << "coming a1 1/4" << 5 << "exercise a1 3 to go";
        QTest::newRow("exercise, running") << 22 << false << "exercise" << 0 << 18 << "exercise a1 3 to go" << 30 << "coming a2 2/4";
        QTest::newRow("exercise, paused") << 22 << true << "exercise" << 0 << 18 << "exercise a1 3 to go" << 30 << "coming a2 2/4";
        QTest::newRow("last second of an exercise") << 39 << false << "exercise" << 0 << 1 << "exercise a1 3 to go" << 30 << "coming a2 2/4";
        QTest::newRow("second round of a repeated phase") << 125 << false << "exercise" << 3 << 35 << "exercise b1 0 to go" << 40 << "complete 4";
    }
    void keptThenTakenUpPausedWhereItStood()
    {
        QFETCH(int, into);
        QFETCH(bool, pause);
        QFETCH(QString, step);
        QFETCH(int, index);
        QFETCH(int, secondsLeft);
        QFETCH(QString, shown);
        QFETCH(int, stepLength);
        QFETCH(QString, nextShown);
        Device device;
        {
            Module first(device);
            first.startSession();
            first.clock->advance(Millis(into * 1000));
            if (pause)
                first.controller().pausePlayExercise();
            // The module is killed here: nothing more is written.
        }
        const std::optional<SessionProgress> kept = device.kept();
        QVERIFY(kept);
        QCOMPARE(kept->step, step);
        QCOMPARE(kept->exerciseIndex, index);
        QCOMPARE(kept->secondsLeft, secondsLeft);
        QCOMPARE(kept->paused, pause);
        QCOMPARE(kept->userId, QStringLiteral("u1"));
        QCOMPARE(kept->workout, sampleWorkout());

        Module again(device);
        QVERIFY(again.offer());
        const Subscription countdown = watchCountdown(again, stepLength);
        again.resume();
        QCOMPARE(again.shown(), shown);
        QCOMPARE(again.display(stepLength), durationString(secondsLeft));
        QVERIFY(again.controller().isPaused());
        QVERIFY(!again.offer()); // the card goes once its session plays

        // Paused: nothing moves until the user plays it.
        again.clock->advance(20s);
        QCOMPARE(again.shown(), shown);
        QCOMPARE(again.display(stepLength), durationString(secondsLeft));
        QVERIFY(device.kept()->paused);

        again.controller().pausePlayExercise();
        again.clock->advance(Millis(secondsLeft * 1000 - 500));
        QCOMPARE(again.shown(), shown);
        again.clock->advance(500ms);
        QCOMPARE(again.shown(), nextShown);
    }

    // Every step change, pause and resume is written at once; a running step once a second.
    void keptAtEachStepPauseAndSecond()
    {
        Device device;
        Module m(device);
        m.startSession();
        const auto kept = [&] {
            const auto p = device.kept();
            return p ? QStringLiteral("%1 %2 %3%4").arg(p->step).arg(p->exerciseIndex).arg(p->secondsLeft).arg(p->paused ? " paused" : "")
                     : QStringLiteral("none");
        };
        QCOMPARE(kept(), QStringLiteral("phase 0 5"));
        m.clock->advance(1s);
        QCOMPARE(kept(), QStringLiteral("phase 0 4"));
        m.clock->advance(4s);
        QCOMPARE(kept(), QStringLiteral("comingUp 0 5"));
        m.clock->advance(5s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 30"));
        m.clock->advance(2500ms);
        m.controller().pausePlayExercise();
        QCOMPARE(kept(), QStringLiteral("exercise 0 28 paused"));
        m.clock->advance(60s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 28 paused"));
        m.controller().pausePlayExercise();
        QCOMPARE(kept(), QStringLiteral("exercise 0 28"));
        m.controller().setNextExercise();
        QCOMPARE(kept(), QStringLiteral("comingUp 1 5"));
    }

    // Completing the session or leaving it (its dialog, or back from its first phase) leaves nothing to take up;
    // a session cut short keeps its file.
    void completedAndLeftSessionsLeaveNothing()
    {
        {
            Device device;
            {
                Module m(device);
                m.startSession();
                m.clock->advance(160s);
                QCOMPARE(m.shown(), QStringLiteral("complete 4"));
                QVERIFY(!device.holdsAFile());
                m.clock->advance(10s);
            }
            QVERIFY(!device.holdsAFile());
        }
        {
            Device device;
            Module m(device);
            m.startSession();
            WorkoutSessionViewModel vm;
            vm.attach(*m.container);
            m.clock->advance(12s);
            vm.exerciseBack();
            vm.leaveAnyway();
            QVERIFY(!device.holdsAFile());
            m.clock->advance(5s);
            QVERIFY(!device.holdsAFile());
        }
        {
            Device device;
            Module m(device);
            m.startSession();
            WorkoutSessionViewModel vm;
            vm.attach(*m.container);
            m.clock->advance(1s);
            vm.phaseBack();
            QVERIFY(!device.holdsAFile());
        }
        {
            Device device;
            {
                Module m(device);
                m.startSession();
                m.clock->advance(12s);
            }
            QVERIFY(device.holdsAFile());
        }
    }

    // The offer is for the user whose session it is: another user's keys show nothing and touch nothing; the
    // same user's keys, sent again later, show it.
    void offeredToItsUserOnly()
    {
        Device device;
        {
            Module m(device);
            m.startSession();
            m.clock->advance(20s);
        }
        Module other(device);
        other.keysFor(QStringLiteral("u2"));
        QVERIFY(!other.offer());
        QVERIFY(device.holdsAFile());
        other.keysFor(QStringLiteral("u1"));
        QCoreApplication::processEvents();
        QVERIFY(other.offer());
    }

    // Younger than the age limit: offered. Older: not offered, and removed.
    void tooOldIsNotOffered_data()
    {
        QTest::addColumn<int>("hoursAgo");
        QTest::addColumn<bool>("offered");
        QTest::newRow("an hour ago") << 1 << true;
        QTest::newRow("23 hours ago") << 23 << true;
        QTest::newRow("25 hours ago") << 25 << false;
        QTest::newRow("a week ago") << 24 * 7 << false;
    }
    void tooOldIsNotOffered()
    {
        QFETCH(int, hoursAgo);
        QFETCH(bool, offered);
        Device device;
        SessionProgress progress{.userId = QStringLiteral("u1"), .workout = sampleWorkout(), .exerciseIndex = 1,
                                 .step = SessionProgress::kExercise, .secondsLeft = 12, .paused = true,
                                 .savedAt = QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600)};
        device.store()->save(progress);
        Module m(device);
        QCOMPARE(m.offer().has_value(), offered);
        QCOMPARE(device.holdsAFile(), offered);
    }

    // A file that cannot be taken up is dropped with a log line; the start page still shows, without an offer.
    void unreadableFilesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray whole = QJsonDocument(SessionProgress{.userId = QStringLiteral("u1"), .workout = sampleWorkout(),
                                                               .step = SessionProgress::kPhase, .secondsLeft = 3,
                                                               .savedAt = QDateTime::currentDateTimeUtc()}
                                                   .toJson())
                                     .toJson(QJsonDocument::Compact);
        QTest::newRow("cut short") << whole.left(whole.size() / 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("this is not a session");
        QTest::newRow("a JSON array") << QByteArray("[1, 2]");
        QTest::newRow("an unknown form") << QByteArray(whole).replace("\"format\":1", "\"format\":0");
        QTest::newRow("written by a newer module") << QByteArray(whole).replace("\"format\":1", "\"format\":2");
        QTest::newRow("an unknown step") << QByteArray(whole).replace("\"step\":\"phase\"", "\"step\":\"stretch\"");
        QTest::newRow("a position outside the workout") << QByteArray(whole).replace("\"exercise_index\":0", "\"exercise_index\":9");
        QTest::newRow("more seconds than the step has") << QByteArray(whole).replace("\"seconds_left\":3", "\"seconds_left\":6");
        QTest::newRow("a field missing") << QByteArray(whole).replace("\"user_id\"", "\"someone\"");
    }
    void unreadableFilesAreDropped()
    {
        QFETCH(QByteArray, content);
        Device device;
        QFile file(device.store()->path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("an unfinished workout session could not be read and is dropped"));
        Module m(device);
        QVERIFY(!m.offer());
        QVERIFY(!device.holdsAFile());
    }

    // The file the tests above change by text really reads back whole (so each row breaks one thing only).
    void theUnchangedFileIsOffered()
    {
        Device device;
        device.store()->save(SessionProgress{.userId = QStringLiteral("u1"), .workout = sampleWorkout(), .step = SessionProgress::kPhase,
                                             .secondsLeft = 3, .savedAt = QDateTime::currentDateTimeUtc()});
        Module m(device);
        QVERIFY(m.offer());
    }

    // The card: the workout's name and the time the rest takes; discarding removes the session.
    void theCardShowsAndDiscards()
    {
        Device device;
        {
            Module m(device);
            m.startSession();
            m.clock->advance(22s); // a1 with 18 s left
        }
        Module m(device);
        ResumeWorkoutViewModel card;
        card.attach(*m.container);
        QVERIFY(card.shown());
        QCOMPARE(card.workoutName(), QStringLiteral("Sample"));
        // 18 + a2 (5 + 20) + phase B 5 + b1 twice (5 + 40) = 138 s.
        QCOMPARE(card.timeLeftText(), QStringLiteral("3 min left"));
        card.discard();
        QVERIFY(!card.shown());
        QVERIFY(!device.holdsAFile());
    }

    // Taking a session up does not count as starting a workout; completing it counts once.
    void countersCountTheWorkoutOnce()
    {
        Device device;
        {
            Module m(device);
            m.startSession();
            m.clock->advance(50s);
        }
        Module m(device);
        m.resume();
        m.controller().pausePlayExercise();
        m.clock->advance(200s);
        QCOMPARE(m.shown(), QStringLiteral("complete 4"));
        const UsageData usage = m.container->read(usageDataManagerProvider);
        QCOMPARE(usage.workoutsStarted, 0);
        QCOMPARE(usage.workoutsCompleted, 1);
        QVERIFY(!device.holdsAFile());
    }
};

QTEST_MAIN(TestWorkoutSessionResume)
#include "tst_workout_session_resume.moc"
