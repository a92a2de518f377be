// Memory over a long visit of the timed players, in one module in a real window on the OpenGL renderer (Mesa's
// llvmpipe under Xvfb, so the videos really decode and draw), against the reference backend in this process:
//
//  1. N visits of each player, one player after the other: the workout session from the overview's GET STARTED
//     (its title, its preview and a few seconds of its first exercise, paused, then LEAVE ANYWAY) and the
//     prescription player from the prescriptions list (a few seconds of the picked exercise, paused, then back to
//     the start page). Prints the resident memory after each visit, the slope (least squares) after a warm-up
//     of five visits and the peak.
//  2. One generated workout of about 20 minutes (the pre-made "Core Foundations") played through from GET STARTED
//     to its completion, printing each minute of the workout its resident memory, its threads and the video
//     players alive (made and not yet released).
//
// The module runs on a virtual clock that this bench moves on faster than the wall clock (--speed, 4 by default),
// so the 20 minutes take five; the videos decode at their own pace meanwhile, as they would on a phone.
//   bench_long_visit MEDIA_DIR [--visits N] [--speed X] [--no-visits] [--no-session]   (run it with bench/long-visit)

#include "app_controller.h"
#include "assessments_repository.h"
#include "cached_video_player_service.h"
#include "in_process_backend.h"
#include "heap_trim.h"
#include "media_cache_provider.h"
#include "module_runtime.h"
#include "prescription_categories_controller.h"
#include "prescriptions_routes.h"
#include "router.h"
#include "screen_view_model.h"
#include "selected_workout_id.h"
#include "video_player_service.h"
#include "window_items.h"
#include "workout_routes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <memory>
#include <mutex>

using namespace kinu;
using kinu::bench::named;
using namespace std::chrono_literals;

namespace {

constexpr int kExercise = 2, kComplete = 3;

// Every video player the module made, to count those alive.
struct PlayerCount {
    std::mutex mutex;
    std::vector<std::weak_ptr<VideoPlayer>> made;
    int alive()
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto &weak : made)
            if (const auto player = weak.lock(); player && !player->isReleased())
                ++n;
        return n;
    }
};

double statusValue(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    return 0;
}
double rssMiB() { return statusValue("VmRSS:") / 1024.0; }
double peakMiB() { return statusValue("VmHWM:") / 1024.0; }
int threads() { return int(statusValue("Threads:")); }

// The module's clock, moved on `speed` times as fast as the wall clock while the bench waits.
struct Pace {
    VirtualClock *clock = nullptr;
    double speed = 4;
    QElapsedTimer wall;
    qint64 wallAtLastMove = 0;
    double owed = 0;

    void turn()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // As the application's event loop does: processEvents() alone never deletes what deleteLater() left
        // (the pages and screens QML let go of), which would keep everything they observe.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 now = wall.elapsed();
        owed += (now - wallAtLastMove) * speed;
        wallAtLastMove = now;
        if (owed >= 1) {
            const qint64 by = qint64(owed);
            owed -= double(by);
            clock->advance(Millis(by));
        }
    }
    // Module time passing (virtual milliseconds).
    void run(Millis by)
    {
        const Millis until = clock->now() + by;
        while (clock->now() < until)
            turn();
    }
    bool waitFor(const std::function<bool()> &condition, qint64 wallMs = 30000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > wallMs)
                return false;
            turn();
        }
        return true;
    }
};

bool hasData(QObject *viewModel) { return viewModel && viewModel->property("status").toInt() == ScreenViewModel::Data; }

// Least-squares slope of ys over their positions.
double slope(const QList<double> &ys)
{
    const int n = int(ys.size());
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sx += i;
        sy += ys[i];
        sxx += double(i) * i;
        sxy += i * ys[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

struct Bench {
    ModuleRuntime &module;
    Pace &pace;
    PlayerCount &players;
    QQuickWindow *window = module.window();
    Router *router() { return qobject_cast<Router *>(module.app().router()); }
    bool at(const QString &location) { return pace.waitFor([&] { return module.app().currentLocation() == location; }); }
    QObject *screen(const QString &name)
    {
        QObject *found = nullptr;
        pace.waitFor([&] { return hasData(found = named(window, name)); });
        return hasData(found) ? found : nullptr;
    }
    QString home;

    // The overview of pre-made workout 2, then GET STARTED: the session screen.
    QObject *startWorkout()
    {
        module.container().notifier(selectedWorkoutIdProvider).select(2);
        router()->push(WorkoutRoutes::loading());
        if (!at(WorkoutRoutes::overview()))
            return nullptr;
        QObject *overview = screen(QStringLiteral("sessionOverviewViewModel"));
        if (!overview)
            return nullptr;
        QMetaObject::invokeMethod(overview, "getStarted");
        return screen(QStringLiteral("workoutSessionViewModel"));
    }

    bool workoutVisit()
    {
        QObject *session = startWorkout();
        if (!session)
            return false;
        pace.run(13s); // the title, the preview and three seconds of the first exercise
        if (session->property("step").toInt() != kExercise)
            return false;
        auto *controls = session->property("controls").value<QObject *>();
        QMetaObject::invokeMethod(controls, "playPause");
        pace.run(1s);
        QMetaObject::invokeMethod(session, "exerciseBack");
        QMetaObject::invokeMethod(session, "leaveAnyway");
        return at(home);
    }

    bool prescriptionVisit()
    {
        router()->push(PrescriptionsRoutes::categories());
        QObject *list = screen(QStringLiteral("prescriptionCategoriesViewModel"));
        if (!list)
            return false;
        const auto segments = module.container().read(prescriptionCategoriesControllerProvider);
        if (!segments.hasValue() || segments.value()->isEmpty() || segments.value()->first().prescribedExecises.isEmpty())
            return false;
        const BodySegmentExercise &segment = segments.value()->first();
        QMetaObject::invokeMethod(list, "openExercise", Q_ARG(int, segment.bodySegmentId), Q_ARG(int, segment.prescribedExecises.first().id));
        QObject *player = screen(QStringLiteral("prescriptionOverviewViewModel"));
        if (!player)
            return false;
        pace.run(4s);
        QMetaObject::invokeMethod(player->property("controls").value<QObject *>(), "playPause");
        pace.run(1s);
        router()->pop();
        if (!at(PrescriptionsRoutes::categories()))
            return false;
        router()->pop();
        return at(home);
    }

    // Settles what a visit left (players released at the end of a turn, objects deleted later, the heap trimmed a
    // second after) before measuring: two seconds of the wall clock.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 2000)
            pace.turn();
    }

    bool visits(const char *what, int count, bool (Bench::*visit)())
    {
        QList<double> rss;
        std::printf("%s, %d visits (RSS MiB after each):", what, count);
        std::fflush(stdout);
        for (int i = 0; i < count; ++i) {
            if (!(this->*visit)()) {
                std::fprintf(stderr, "\n%s visit %d did not go through\n", what, i + 1);
                return false;
            }
            settle();
            rss << rssMiB();
            std::printf(" %.0f", rss.last());
            std::fflush(stdout);
        }
        double peak = 0;
        for (double r : rss)
            peak = std::max(peak, r);
        const QList<double> afterWarmUp = rss.mid(5);
        std::printf("\n  after the first visit %.1f MiB, peak %.1f MiB (%.2f x), slope after five visits %.2f MiB a visit, live video players %d\n",
                    rss.first(), peak, peak / rss.first(), slope(afterWarmUp), players.alive());
        return true;
    }

    bool longSession()
    {
        QObject *session = startWorkout();
        if (!session)
            return false;
        const Millis started = pace.clock->now();
        int minute = 0;
        std::printf("a 20-minute workout played through (minute: RSS MiB, threads, live video players):\n");
        QList<double> rss;
        while (session->property("step").toInt() != kComplete) {
            pace.turn();
            const int now = int((pace.clock->now() - started) / 1min);
            if (now > minute) {
                minute = now;
                rss << rssMiB();
                std::printf("  %2d: %6.1f MiB  %3d threads  %d players\n", minute, rss.last(), threads(), players.alive());
                std::fflush(stdout);
            }
            if (pace.clock->now() - started > 40min)
                return false;
        }
        std::printf("  complete after %.1f minutes; peak %.1f MiB", double((pace.clock->now() - started).count()) / 60000.0, peakMiB());
        if (rss.size() > 3)
            std::printf("; growth after the second minute %.2f MiB a minute", slope(rss.mid(2)));
        std::printf("\n");
        return true;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_long_visit MEDIA_DIR [--visits N] [--speed X] [--no-visits] [--no-session]  (run it with bench/long-visit)\n");
        return 2;
    }
    int visitCount = 40;
    double speed = 4;
    bool withVisits = true, withSession = true;
    for (int i = 2; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--visits" && i + 1 < argc)
            visitCount = std::max(6, atoi(argv[++i]));
        else if (arg == "--speed" && i + 1 < argc)
            speed = std::max(1.0, atof(argv[++i]));
        else if (arg == "--no-visits")
            withVisits = false;
        else if (arg == "--no-session")
            withSession = false;
    }
    testing::InProcessBackend backend;
    if (!backend.start(QStringLiteral("bench-key"), QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "the backend did not start\n");
        return 1;
    }
    PlayerCount players;
    auto clock = std::make_unique<VirtualClock>();
    Pace pace{clock.get(), speed};
    pace.wall.start();
    ModuleRuntime::Options options;
    options.clock = std::move(clock);
    options.overrides.push_back(Override::with<std::shared_ptr<VideoPlayerService>>(videoPlayerRepositoryProvider, [&players](Ref &ref) {
        const auto make = CachedVideoPlayerService::qtPlayers();
        return std::make_shared<CachedVideoPlayerService>(ref.read(mediaCacheProvider), CachedVideoPlayerService::defaultOptions(),
                                                          [&players, make](const QUrl &source, const VideoPlayerOptions &o) {
                                                              auto player = make(source, o);
                                                              std::lock_guard lock(players.mutex);
                                                              players.made.push_back(player);
                                                              return player;
                                                          });
    }));
    ModuleRuntime module(std::move(options));
    module.start();
    module.channel().callModule(QStringLiteral("getResult"),
                                QStringLiteral(R"({"apiKey":"bench-key","userId":"bench","startingPage":"movement-health-dashboard","apiBaseUrl":"%1"})")
                                    .arg(backend.server->url().toString()));
    Bench bench{module, pace, players};
    bench.home = QStringLiteral("/movement-health-dashboard");
    if (!bench.at(bench.home))
        return 1;
    if (bench.window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        std::fprintf(stderr, "the window does not draw with OpenGL (the software renderer draws no video): run bench/long-visit\n");
        return 1;
    }
    // A poor Deep Squat: the backend prescribes exercises for the segments it rates.
    try {
        QCoro::waitFor(module.container().read(assessmentRepositoryProvider)->submitAssessmentValue(QStringLiteral("bench"), 1, QStringLiteral("1"), std::nullopt, false));
    } catch (const KinuException &e) {
        std::fprintf(stderr, "the assessment was not stored: %s\n", qPrintable(e.message()));
        return 1;
    }
    bench.settle();
    std::printf("started: %.1f MiB, %d threads\n", rssMiB(), threads());
    if (withVisits) {
        if (!bench.visits("workout session", visitCount, &Bench::workoutVisit))
            return 1;
        if (!bench.visits("prescription player", visitCount, &Bench::prescriptionVisit))
            return 1;
    }
    if (withSession && !bench.longSession())
        return 1;
    bench.settle();
    std::printf("end: %.1f MiB, peak %.1f MiB, %d threads, %d live video players, %d heap trims\n", rssMiB(), peakMiB(), threads(),
                players.alive(), HeapTrim::trimsRun());
    return 0;
}
