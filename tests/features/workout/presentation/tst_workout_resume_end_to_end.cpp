// An interrupted workout taken up again end to end. A first process (this test's own binary, started with
// --play-until-killed) runs the whole module against the reference backend on the virtual clock: a pre-made
// workout, its overview (which fetches its media) and its session into the first exercise. It is killed there with
// SIGKILL. A new module in this process, on the same device folders and with the backend gone, offers the session
// on the start page; a tap opens it paused on the same step with its countdown where it was, and it plays to its
// end from the media cache, counted once.

#include "in_process_backend.h"
#include "media_address.h"
#include "media_cache_provider.h"
#include "module_driver.h"
#include "plexo_session_loading_controller.h"
#include "router.h"
#include "session_progress_store.h"
#include "support/closed_port.h"
#include "timer_model.h"
#include "usage_data_manager.h"
#include "workout_media.h"
#include "workout_routes.h"
#include "workout_session_controller.h"
#include "workout_session_view_model.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

const QString kApiKey = QStringLiteral("e2e-key");
const QString kUser = QStringLiteral("e2e-resume");

// A module on the device whose folders are under `device`: its kept session and its media cache.
ModuleRuntime::Options onDevice(const QString &device, VirtualClock *&clock)
{
    ModuleRuntime::Options options = ModuleDriver::fakeVideoOptions();
    auto virtualClock = std::make_unique<VirtualClock>();
    clock = virtualClock.get();
    options.clock = std::move(virtualClock);
    options.overrides.push_back(Override::value<std::shared_ptr<SessionProgressStore>>(
        sessionProgressStoreProvider, std::make_shared<SessionProgressStore>(device + QStringLiteral("/data"))));
    options.overrides.push_back(Override::with<std::shared_ptr<MediaCache>>(mediaCacheProvider, [device](Ref &ref) {
        return std::make_shared<MediaCache>(ref.read(networkAccessManagerProvider), ref.clock(), device + QStringLiteral("/media"));
    }));
    return options;
}

QJsonObject keys(const QString &baseUrl, const QString &startingPage)
{
    return {{"apiKey", kApiKey}, {"userId", kUser}, {"apiBaseUrl", baseUrl}, {"startingPage", startingPage}};
}

// The first process: plays into the first exercise, says where it stands on stdout, and waits to be killed.
int playUntilKilled(const QString &device)
{
    const auto fail = [](const char *what) {
        std::fprintf(stderr, "play-until-killed: %s\n", what);
        return 1;
    };
    InProcessBackend backend;
    if (!backend.start(kApiKey) || !backend.serveSeedMedia())
        return fail("no backend");
    ModuleDriver driver;
    VirtualClock *clock = nullptr;
    driver.start(keys(backend.server->url().toString(), QStringLiteral("minis")), onDevice(device, clock));
    if (!QTest::qWaitFor([&] { return driver.location() == WorkoutRoutes::minis() && driver.item("workoutItem0"); }, 20000)
        || !driver.tap("workoutItem0"))
        return fail("no pre-made workout");
    if (!QTest::qWaitFor([&] { return driver.location() == WorkoutRoutes::loading(); }, 5000))
        return fail("no loading screen");
    clock->advance(2s);
    if (!QTest::qWaitFor([&] { return driver.location() == WorkoutRoutes::overview(); }, 20000))
        return fail("no overview");
    // The overview fetches the workout's media: wait until all of it is on the device.
    const AsyncValue<Workout> workout = driver.module().container().read(plexoSessionLoadingControllerProvider);
    const auto cache = driver.module().container().read(mediaCacheProvider);
    const QStringList urls = mediaUrlsOf(*workout.value());
    const auto allCached = [&] {
        return std::all_of(urls.cbegin(), urls.cend(), [&](const QString &u) { return cache->lookup(*mediaAddress(u)).has_value(); });
    };
    if (!QTest::qWaitFor(allCached, 60000))
        return fail("media not fetched");
    if (!driver.tap("getStartedButton") || !QTest::qWaitFor([&] { return driver.location() == WorkoutRoutes::session(); }, 5000))
        return fail("no session");
    // The phase title and the preview, then 3 seconds of the first exercise.
    clock->advance(13s);
    QCoreApplication::processEvents();
    const std::optional<SessionProgress> kept = SessionProgressStore(device + QStringLiteral("/data")).load();
    if (!kept || kept->step != SessionProgress::kExercise)
        return fail("no exercise kept");
    std::printf("playing %d %d\n", kept->exerciseIndex, kept->secondsLeft);
    std::fflush(stdout);
    return QCoreApplication::exec(); // until killed
}

} // namespace

class TestWorkoutResumeEndToEnd : public QObject {
    Q_OBJECT

    ModuleDriver m_driver;

private slots:
    void cleanup() { m_driver.stop(); }

    void killedDuringAnExerciseAndTakenUpInANewProcess()
    {
        QTemporaryDir device;
        QProcess first;
        first.setProgram(QCoreApplication::applicationFilePath());
        first.setArguments({QStringLiteral("--play-until-killed"), device.path()});
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start();
        QVERIFY(first.waitForStarted());
        QByteArray said;
        while (!said.contains('\n') && first.waitForReadyRead(120000))
            said += first.readAllStandardOutput();
        const QList<QByteArray> words = said.trimmed().split(' ');
        QVERIFY2(words.size() == 3 && words.at(0) == "playing", said.constData());
        const int index = words.at(1).toInt();
        const int secondsLeft = words.at(2).toInt();
        first.kill(); // SIGKILL: nothing runs after this
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);

        // A new process: the backend is gone.
        VirtualClock *clock = nullptr;
        m_driver.start(keys(unreachableUrl(QString()), QStringLiteral("directory")), onDevice(device.path(), clock));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/"), 10000);
        QTRY_VERIFY(m_driver.item("resumeWorkoutCard"));
        QVERIFY(m_driver.tap("resumeWorkoutCard"));
        QTRY_COMPARE(m_driver.location(), WorkoutRoutes::session());
        WorkoutSessionViewModel *session = nullptr;
        QTRY_VERIFY((session = m_driver.viewModel<WorkoutSessionViewModel>("workoutSessionViewModel")) != nullptr);
        QCOMPARE(session->step(), WorkoutSessionViewModel::Exercise);
        QCOMPARE(m_driver.module().container().notifier(workoutSessionControllerProvider).index(), index);
        QTRY_VERIFY(m_driver.item("timerText"));
        QTRY_COMPARE(m_driver.item("timerText")->property("text").toString(), durationString(secondsLeft));
        QVERIFY(!session->controls()->running());
        clock->advance(30s);
        QCOMPARE(m_driver.item("timerText")->property("text").toString(), durationString(secondsLeft));

        // Played to its end offline: every clip and video from the cache.
        const auto cache = m_driver.module().container().read(mediaCacheProvider);
        QSignalSpy failed(cache.get(), &MediaCache::downloadFailed);
        QVERIFY(m_driver.tap("playPauseButton"));
        QTRY_VERIFY(session->controls()->running());
        clock->advance(3h);
        QTRY_COMPARE(session->step(), WorkoutSessionViewModel::Complete);
        QCOMPARE(failed.count(), 0);
        const UsageData usage = m_driver.module().container().read(usageDataManagerProvider);
        QCOMPARE(usage.workoutsStarted, 0);
        QCOMPARE(usage.workoutsCompleted, 1);
        QVERIFY(!QFile::exists(SessionProgressStore(device.path() + QStringLiteral("/data")).path()));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--play-until-killed") == 0)
        return playUntilKilled(QString::fromLocal8Bit(argv[2]));
    TestWorkoutResumeEndToEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workout_resume_end_to_end.moc"
