// A workout session kept on the device and taken up again, on the virtual clock: what the session keeps at each
// step and pause, a new module (a new container on the same folder, as after the process was killed) offering it
// to its user only and opening on its step with its countdown where it was (an exercise paused), the offer's card
// following the store, files that cannot be read, what completing and leaving leave behind, and the counters.

#include "session_harness.h"

#include "resumable_session_controller.h"
#include "resume_workout_view_model.h"
#include "module_keys_manager.h"
#include "router.h"
#include "session_progress_store.h"
#include "session_to_resume.h"
#include "workout_session_view_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void keptThenTakenUpWhereItStood_data()
    {
        QTest::addColumn<int>("into");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stepLength");
        QTest::addColumn<QString>("nextShown");

        // Running, the position kept is at most kRunningKeepInterval old: what a kill loses is replayed.
        QTest::newRow("phase title, running") << 2 << false << "phase" << 0 << 5 << "phase 1/2 A" << 5 << "coming a1 1/4";
        QTest::newRow("preview, paused") << 7 << true << "comingUp" << 0 << 3 << "coming a1 1/4" << 5 << "exercise a1 3 to go";
        QTest::newRow("exercise, running") << 22 << false << "exercise" << 0 << 20 << "exercise a1 3 to go" << 30 << "coming a2 2/4";
        QTest::newRow("exercise, paused") << 22 << true << "exercise" << 0 << 18 << "exercise a1 3 to go" << 30 << "coming a2 2/4";
        QTest::newRow("last second of an exercise, paused") << 39 << true << "exercise" << 0 << 1 << "exercise a1 3 to go" << 30 << "coming a2 2/4";
        QTest::newRow("second round of a repeated phase") << 125 << false << "exercise" << 3 << 35 << "exercise b1 0 to go" << 40 << "complete 4";
    }
    void keptThenTakenUpWhereItStood()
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
        QVERIFY(!again.offer()); // the card goes once its session plays

        // An exercise opens paused: nothing moves until the user plays it. A title or a preview goes on.
        const bool exercise = step == SessionProgress::kExercise;
        QCOMPARE(again.controller().isPaused(), exercise);
        if (exercise) {
            again.clock->advance(20s);
            QCOMPARE(again.shown(), shown);
            QCOMPARE(again.display(stepLength), durationString(secondsLeft));
            QVERIFY(device.kept()->paused);
            again.controller().pausePlayExercise();
        }
        again.clock->advance(Millis(secondsLeft * 1000 - 500));
        QCOMPARE(again.shown(), shown);
        again.clock->advance(500ms);
        QCOMPARE(again.shown(), nextShown);
    }

    // Every step change, pause and resume is written at once; a running step every few seconds; the workout once.
    void keptAtEachStepPauseAndEveryFewSeconds()
    {
        Device device;
        Module m(device);
        m.startSession();
        const auto kept = [&] {
            const auto p = device.kept();
            return p ? QStringLiteral("%1 %2 %3%4").arg(p->step).arg(p->exerciseIndex).arg(p->secondsLeft).arg(p->paused ? " paused" : "")
                     : QStringLiteral("none");
        };
        const auto sessionFile = [&] {
            QFile file(device.store()->path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray written = sessionFile();
        QVERIFY(written.contains("\"workout\""));
        QCOMPARE(kept(), QStringLiteral("phase 0 5"));
        m.clock->advance(1s);
        QCOMPARE(kept(), QStringLiteral("phase 0 5"));
        m.clock->advance(4s);
        QCOMPARE(kept(), QStringLiteral("comingUp 0 5"));
        m.clock->advance(5s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 30"));
        m.clock->advance(4s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 30"));
        m.clock->advance(1s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 25"));
        m.clock->advance(2500ms);
        m.controller().pausePlayExercise();
        QCOMPARE(kept(), QStringLiteral("exercise 0 23 paused"));
        m.clock->advance(60s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 23 paused"));
        m.controller().pausePlayExercise();
        QCOMPARE(kept(), QStringLiteral("exercise 0 23"));
        m.clock->advance(5s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 23"));
        m.clock->advance(1s);
        QCOMPARE(kept(), QStringLiteral("exercise 0 17"));
        m.controller().setNextExercise();
        QCOMPARE(kept(), QStringLiteral("comingUp 1 5"));
        QCOMPARE(sessionFile(), written);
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

    // Younger than the age limit: offered. Older, or dated in the future (the clock was changed): not offered,
    // and removed.
    void tooOldIsNotOffered_data()
    {
        QTest::addColumn<int>("hoursAgo");
        QTest::addColumn<bool>("offered");
        QTest::newRow("an hour ago") << 1 << true;
        QTest::newRow("23 hours ago") << 23 << true;
        QTest::newRow("25 hours ago") << 25 << false;
        QTest::newRow("a week ago") << 24 * 7 << false;
        QTest::newRow("an hour from now") << -1 << false;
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
        const QByteArray whole = QJsonDocument(SessionProgress{.format = SessionProgress::kFormerFormat, .userId = QStringLiteral("u1"),
                                                               .workout = sampleWorkout(),
                                                               .step = SessionProgress::kPhase, .secondsLeft = 3,
                                                               .savedAt = QDateTime::currentDateTimeUtc()}
                                                   .toJson())
                                     .toJson(QJsonDocument::Compact);
        QTest::newRow("cut short") << whole.left(whole.size() / 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("this is not a session");
        QTest::newRow("a JSON array") << QByteArray("[1, 2]");
        QTest::newRow("an unknown form") << QByteArray(whole).replace("\"format\":1", "\"format\":0");
        QTest::newRow("written by a newer module") << QByteArray(whole).replace("\"format\":1", "\"format\":3");
        QTest::newRow("today's form without its position") << QByteArray(whole).replace("\"format\":1", "\"format\":2");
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

    // The file the tests above change by text (the single file of an earlier module) really reads back whole (so
    // each row breaks one thing only), as does what this module keeps.
    void readableFilesAreOffered()
    {
        const SessionProgress progress{.userId = QStringLiteral("u1"), .workout = sampleWorkout(), .step = SessionProgress::kPhase,
                                       .secondsLeft = 3, .savedAt = QDateTime::currentDateTimeUtc()};
        {
            Device device;
            SessionProgress former = progress;
            former.format = SessionProgress::kFormerFormat;
            QFile file(device.store()->path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(former.toJson()).toJson(QJsonDocument::Compact));
            file.close();
            Module m(device);
            QVERIFY(m.offer());
            QCOMPARE(m.offer()->secondsLeft, 3);
        }
        {
            Device device;
            device.store()->save(progress);
            Module m(device);
            QVERIFY(m.offer());
        }
    }

    // A position whose session is not the one kept (a session saved over, cut short between its two files) is
    // dropped with its session.
    void aPositionOfAnotherSessionIsDropped()
    {
        Device device;
        const SessionProgress progress{.userId = QStringLiteral("u1"), .workout = sampleWorkout(), .step = SessionProgress::kPhase,
                                       .secondsLeft = 3, .savedAt = QDateTime::currentDateTimeUtc()};
        device.store()->save(progress);
        QFile position(device.store()->positionPath());
        QVERIFY(position.open(QIODevice::ReadOnly));
        const QByteArray first = position.readAll();
        position.close();
        device.store()->save(progress);
        QVERIFY(position.open(QIODevice::WriteOnly | QIODevice::Truncate));
        position.write(first);
        position.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read and is dropped: .its position is another session's"));
        Module m(device);
        QVERIFY(!m.offer());
        QVERIFY(!device.holdsAFile());
    }

    // A folder where the kept file should be: the session plays and nothing is kept, which one log line says (not
    // one a second), and the start page offers nothing; the folder is left alone.
    void aFolderWhereTheFileShouldBe()
    {
        Device device;
        QVERIFY(QDir().mkpath(device.store()->path()));
        static QStringList logged;
        logged.clear();
        const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (QByteArray(context.category) == "kinu.workout")
                logged << text;
        });
        {
            Module m(device);
            QVERIFY(!m.offer());
            m.startSession();
            m.clock->advance(60s);
            QCOMPARE(m.shown(), QStringLiteral("exercise a2 2 to go"));
            QVERIFY(!m.offer());
        }
        qInstallMessageHandler(before);
        QCOMPARE(logged.size(), 2); // one on reading, one on keeping
        QVERIFY(logged.at(0).contains("a folder is where"));
        QVERIFY(logged.at(1).contains("not kept for this session"));
        QVERIFY(QFileInfo(device.store()->path()).isDir());
    }

    // The start page's card follows the store: a session started from elsewhere (the list) takes the offer away
    // at once; completing or leaving it leaves nothing to offer; one cut short is offered in its place.
    void theOfferFollowsTheStore_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("offered");
        QTest::newRow("completed") << "complete" << false;
        QTest::newRow("left with LEAVE ANYWAY") << "leave" << false;
        QTest::newRow("cut short") << "cut" << true;
    }
    void theOfferFollowsTheStore()
    {
        QFETCH(QString, then);
        QFETCH(bool, offered);
        Device device;
        {
            Module first(device);
            first.startSession();
            first.clock->advance(22s);
        }
        Module m(device);
        ResumeWorkoutViewModel card;
        card.attach(*m.container);
        QVERIFY(card.shown());
        QCOMPARE(card.timeLeftText(), QStringLiteral("3 min left"));

        m.startSession();
        auto screen = std::make_unique<WorkoutSessionViewModel>();
        screen->attach(*m.container);
        QCoreApplication::processEvents();
        QVERIFY(!card.shown());
        m.clock->advance(70s); // into phase B
        if (then == "complete") {
            m.clock->advance(100s);
            QCOMPARE(m.shown(), QStringLiteral("complete 4"));
        } else if (then == "leave") {
            m.clock->advance(20s);
            screen->exerciseBack();
            screen->leaveAnyway();
        }
        m.session = {};
        screen.reset();
        QCoreApplication::processEvents(); // the session goes at the end of the turn
        QCoreApplication::processEvents(); // and the offer follows
        QCOMPARE(card.shown(), offered);
        if (offered)
            QCOMPARE(card.timeLeftText(), QStringLiteral("2 min left")); // from phase B: 5 + 2 x 45 = 95 s
        card.resume(); // a tap takes up only what is offered
        QCOMPARE(m.container->read(sessionToResumeProvider).has_value(), offered);
        QCOMPARE(device.holdsAFile(), offered);
    }

    // New keys that remake the router mid-session (the pages go, the session with them) leave its progress
    // offered on the new start page.
    void keysThatRemakeTheRouterLeaveTheOffer()
    {
        Device device;
        Module m(device);
        m.startSession();
        m.clock->advance(22s);
        m.container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("another key"), .userId = QStringLiteral("u1"),
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .startingPage = QStringLiteral("workout")});
        // The new start page shows before the old pages, the session's with them, are gone.
        ResumeWorkoutViewModel card;
        card.attach(*m.container);
        QVERIFY(!card.shown());
        m.session = {};
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!m.container->exists(workoutSessionControllerProvider));
        QVERIFY(card.shown());
        QCOMPARE(card.timeLeftText(), QStringLiteral("3 min left"));
    }

    // The card: the workout's name and the time the rest takes; discarding removes the session.
    void theCardShowsAndDiscards()
    {
        Device device;
        {
            Module m(device);
            m.startSession();
            m.clock->advance(22s); // a1, kept with 20 s left
        }
        Module m(device);
        ResumeWorkoutViewModel card;
        card.attach(*m.container);
        QVERIFY(card.shown());
        QCOMPARE(card.workoutName(), QStringLiteral("Sample"));
        // 20 + a2 (5 + 20) + phase B 5 + b1 twice (5 + 40) = 140 s.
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
