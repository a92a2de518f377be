// Frame times of the workout session's exercise screen while its video plays: the software renderer, 390 x 844,
// offscreen. Starts the reference backend in this process on the media folder given (made by scripts/gen-media),
// opens a pre-made workout's session, moves on to the first exercise, waits for its video, then takes the next
// 600 frames the screen draws (the video and the countdown make them) and prints the time each took from
// synchronising to swapped: p50, p99 and worst.
// Run by hand:
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/bin/bench_session_frames build/media

#include "app_controller.h"
#include "in_process_backend.h"
#include "module_runtime.h"
#include "router.h"
#include "selected_workout_id.h"
#include "workout_routes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace kinu;

namespace {

bool waitFor(const std::function<bool()> &condition, int ms = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QObject *named(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        for (QObject *child : item->children())
            if (child->objectName() == name)
                return child;
        pending << item->childItems();
    }
    return nullptr;
}

// A visible video output showing a frame.
bool videoShows(QQuickWindow *window)
{
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickVideoOutput") && !item->property("sourceRect").toRectF().isEmpty())
            return true;
        pending << item->childItems();
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_session_frames MEDIA_DIR\n");
        return 2;
    }
    testing::InProcessBackend backend;
    if (!backend.start(QStringLiteral("bench-key"), QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "the backend did not start\n");
        return 1;
    }
    ModuleRuntime module;
    module.start();
    module.channel().callModule(QStringLiteral("getResult"),
                                QStringLiteral(R"({"apiKey":"bench-key","userId":"bench","startingPage":"movement-health-dashboard","apiBaseUrl":"%1"})")
                                    .arg(backend.server->url().toString()));
    Router *router = nullptr;
    const auto at = [&](const QString &location) {
        return waitFor([&] { return module.app().currentLocation() == location; });
    };
    if (!at(QStringLiteral("/movement-health-dashboard")))
        return 1;
    router = qobject_cast<Router *>(module.app().router());
    module.container().notifier(selectedWorkoutIdProvider).select(2);
    router->push(WorkoutRoutes::loading());
    if (!at(WorkoutRoutes::overview()))
        return 1;
    router->push(WorkoutRoutes::session());
    QObject *session = nullptr;
    if (!waitFor([&] { return (session = named(module.window(), QStringLiteral("workoutSessionViewModel"))) != nullptr; }))
        return 1;
    QMetaObject::invokeMethod(session, "phaseNext");
    QMetaObject::invokeMethod(session, "comingUpNext");
    if (!waitFor([&] { return session->property("step").toInt() == 2 && videoShows(module.window()); })) {
        std::fprintf(stderr, "the exercise's video showed no frame\n");
        return 1;
    }

    QQuickWindow *window = module.window();
    QElapsedTimer clock;
    clock.start();
    qint64 began = 0;
    QList<double> frames;
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] { began = clock.nsecsElapsed(); }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (began > 0)
            frames << (clock.nsecsElapsed() - began) / 1e6;
        if (frames.size() >= 600)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    const qint64 started = clock.elapsed();
    app.exec();
    const double seconds = (clock.elapsed() - started) / 1000.0;

    std::sort(frames.begin(), frames.end());
    std::printf("exercise screen, video playing, %lld frames in %.1f s: p50 %.2f ms  p99 %.2f ms  worst %.2f ms\n",
                (long long)frames.size(), seconds, frames.at(frames.size() / 2), frames.at(int(frames.size() * 0.99)), frames.last());
    return 0;
}
