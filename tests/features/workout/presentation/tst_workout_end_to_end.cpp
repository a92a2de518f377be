// The session builder end to end: the whole module offscreen against the reference backend in this process, on
// the virtual clock, driven by taps: dashboard, builder, four answers, BUILD SESSION, the loading screen, the
// overview and its exercise video dialog; and the overview's background fetch, which lets the workout's media be
// read from the cache once the backend is gone.

#include "in_process_backend.h"
#include "list_rows.h"
#include "media_cache_provider.h"
#include "module_driver.h"
#include "plexo_session_loading_controller.h"
#include "router.h"
#include "session_builder_view_model.h"
#include "session_overview_view_model.h"
#include "workout_media.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {
const QString kApiKey = QStringLiteral("e2e-key");
} // namespace

class TestWorkoutEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;
    VirtualClock *m_clock = nullptr;
    QTemporaryDir m_cacheDir;

    // The module on the dashboard, on a virtual clock, with its media cache in a folder of this test.
    void startOnTheDashboard()
    {
        ModuleRuntime::Options options = ModuleDriver::fakeVideoOptions();
        auto clock = std::make_unique<VirtualClock>();
        m_clock = clock.get();
        options.clock = std::move(clock);
        const QString cacheDir = m_cacheDir.path() + QStringLiteral("/") + QString::number(QDateTime::currentMSecsSinceEpoch());
        options.overrides.push_back(Override::with<std::shared_ptr<MediaCache>>(mediaCacheProvider, [cacheDir](Ref &ref) {
            return std::make_shared<MediaCache>(ref.read(networkAccessManagerProvider), ref.clock(), cacheDir);
        }));
        m_driver.start({{"apiKey", kApiKey}, {"userId", "e2e-workout"}, {"apiBaseUrl", m_backend.server->url().toString()},
                        {"startingPage", "movement-health-dashboard"}},
                       std::move(options));
    }

    // Why buildASession() returned null: what it waited for in vain, or the tap it could not make.
    QString m_notReached;

    // Waits for `condition` as QTest::qWaitFor does; when it does not come, keeps what was awaited for the test to
    // fail with.
    bool waitFor(const QString &what, const std::function<bool()> &condition)
    {
        if (QTest::qWaitFor(condition, 10000))
            return true;
        m_notReached = QStringLiteral("waited 10 s for %1 (at %2)").arg(what, m_driver.location());
        return false;
    }
    bool tap(const QString &name, bool scroll = false)
    {
        if ((!scroll || m_driver.scrollTo(name)) && m_driver.tap(name))
            return true;
        m_notReached = QStringLiteral("could not tap \"%1\" (at %2)").arg(name, m_driver.location());
        return false;
    }

    // Dashboard, "Session Builder", one answer to every question (three pieces of equipment), BUILD SESSION, and
    // on through the loading screen to the overview; its view model, or null and m_notReached says why.
    SessionOverviewViewModel *buildASession()
    {
        startOnTheDashboard();
        if (!waitFor(QStringLiteral("the dashboard"), [&] { return m_driver.location() == QStringLiteral("/movement-health-dashboard"); })
            || !tap(QStringLiteral("entry2")))
            return nullptr;
        SessionBuilderViewModel *builder = nullptr;
        if (!waitFor(QStringLiteral("the session builder with its questions"), [&] {
                builder = m_driver.viewModel<SessionBuilderViewModel>("sessionBuilderViewModel");
                return builder && builder->status() == ScreenViewModel::Data;
            }))
            return nullptr;
        // Each question opened (scrolled to, as the open ones above push it down) and answered.
        for (const char *name : {"question0", "answer0_1", "question1", "answer1_0", "answer1_1", "answer1_2", "question2", "answer2_0",
                                 "question3", "answer3_0"}) {
            if (!tap(QString::fromLatin1(name), QString::fromLatin1(name).startsWith("question")))
                return nullptr;
        }
        if (!builder->buildEnabled()) {
            m_notReached = QStringLiteral("BUILD SESSION is not enabled with every question answered");
            return nullptr;
        }
        if (!tap(QStringLiteral("buildSessionButton"))
            || !waitFor(QStringLiteral("the loading screen"), [&] { return m_driver.location() == QStringLiteral("/plexo-session-loading"); }))
            return nullptr;
        m_clock->advance(2s);
        SessionOverviewViewModel *overview = nullptr;
        if (!waitFor(QStringLiteral("the overview with its workout"), [&] {
                overview = m_driver.location() == QStringLiteral("/plexo-session-overview")
                               ? m_driver.viewModel<SessionOverviewViewModel>("sessionOverviewViewModel")
                               : nullptr;
                return overview && overview->status() == ScreenViewModel::Data;
            }))
            return nullptr;
        return overview;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cacheDir.isValid());
        QVERIFY(m_backend.start(kApiKey));
        QVERIFY(m_backend.serveSeedMedia());
    }
    void cleanup() { m_driver.stop(); }

    void builderToOverviewAndTheExerciseVideo()
    {
        SessionOverviewViewModel *overview = buildASession();
        QVERIFY2(overview, qPrintable(m_notReached));
        QCOMPARE(m_driver.router().depth(), 3); // dashboard, builder, overview: the loading screen made way
        QTRY_VERIFY(m_driver.item("workoutName"));
        QVERIFY(!m_driver.item("workoutName")->property("text").toString().isEmpty());
        QVERIFY(overview->blocks()->count() > 0);
        const QString firstExercise = role(innerModel(overview->blocks(), 0, "exercises"), 0, "name").toString();

        QVERIFY(m_driver.tap("exercise0_0Info"));
        QTRY_VERIFY(m_driver.item("exerciseVideoDialog"));
        QCOMPARE(m_driver.item("exerciseVideoName")->property("text").toString(), firstExercise);
        QVERIFY(m_driver.tap("closeVideoButton"));
        QTRY_VERIFY(!m_driver.item("exerciseVideoDialog"));

        // Back from the overview: past the loading screen, to the builder, whose questions start unanswered.
        QVERIFY(m_driver.tap("backButton"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/workout"));
        SessionBuilderViewModel *builder = m_driver.viewModel<SessionBuilderViewModel>("sessionBuilderViewModel");
        QVERIFY(builder);
        QTRY_COMPARE(builder->status(), ScreenViewModel::Data);
        QVERIFY(!builder->buildEnabled());
        QCOMPARE(role(builder->questions(), 0, "answersSelected").toString(), QString());
    }

    // While the overview shows, every video, picture and voice clip of the workout is fetched; with the backend
    // gone, each still resolves from the cache.
    void overviewFetchesTheWorkoutsMediaForOfflineUse()
    {
        SessionOverviewViewModel *overview = buildASession();
        QVERIFY2(overview, qPrintable(m_notReached));
        const AsyncValue<Workout> workout = m_driver.module().container().read(plexoSessionLoadingControllerProvider);
        QVERIFY(workout.hasValue());
        const QStringList urls = mediaUrlsOf(*workout.value());
        QVERIFY(urls.size() > 3);
        QVERIFY(std::any_of(urls.cbegin(), urls.cend(), [](const QString &u) { return u.endsWith(".mp3"); }));
        const auto cache = m_driver.module().container().read(mediaCacheProvider);
        const auto allCached = [&] {
            return std::all_of(urls.cbegin(), urls.cend(), [&](const QString &u) { return cache->lookup(QUrl(u)).has_value(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allCached(), 20000);

        m_backend.server.reset();
        for (const QString &url : urls) {
            const QString path = QCoro::waitFor(cache->download(QUrl(url)));
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly) && file.size() > 0, qPrintable(url));
        }
        QVERIFY(m_backend.start(kApiKey)); // for any test after this one
    }
};

QTEST_MAIN(TestWorkoutEndToEnd)
#include "tst_workout_end_to_end.moc"
