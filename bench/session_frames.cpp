// Frame times of a whole workout session as a user sees it: a generated workout of several exercises played from
// its first phase title to its completion, with each exercise's video on screen. Every frame is timed whole: from
// the window's update request on the GUI thread (polish, bindings and the scene's synchronisation included) to the
// swap of its buffer, and reported by the step it showed (phase title, preview, exercise): p50, p99, worst.
//
// Qt Quick's software renderer draws no video, so this runs only on the OpenGL renderer of a real window (Mesa's
// llvmpipe under Xvfb here, as the tour does) and checks, on a grab of the window, that each exercise's video is on
// screen before it times its frames. Starts the reference backend in this process on the media folder given (made
// by scripts/gen-media). Run by hand with bench/session-frames, which sets that up.

#include "app_controller.h"
#include "in_process_backend.h"
#include "module_runtime.h"
#include "router.h"
#include "selected_workout_id.h"
#include "window_items.h"
#include "workout_routes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>

using namespace kinu;
using kinu::bench::named;

namespace {

constexpr int kPhase = 0, kComingUp = 1, kExercise = 2, kComplete = 3;
const char *kStepNames[] = {"phase title", "preview", "exercise"};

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

// The visible video output with a frame, if any.
QQuickItem *shownVideoOutput(QQuickWindow *window)
{
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickVideoOutput") && !item->property("sourceRect").toRectF().isEmpty())
            return item;
        pending << item->childItems();
    }
    return nullptr;
}

// Whether the video's picture is drawn on screen: in a grab of the window, the part where the video output shows
// its frame holds the picture (its coloured background and the name drawn on it), not one flat colour.
bool videoOnScreen(QQuickWindow *window)
{
    QQuickItem *output = shownVideoOutput(window);
    if (!output)
        return false;
    const QRectF content = output->property("contentRect").toRectF();
    const QRectF inWindow = output->mapRectToScene(content.isEmpty() ? output->boundingRect() : content);
    const QImage grab = window->grabWindow();
    const qreal dpr = grab.devicePixelRatio();
    const QRect area = QRect((inWindow.topLeft() * dpr).toPoint(), (inWindow.size() * dpr).toSize()).intersected(grab.rect());
    if (area.width() < 8 || area.height() < 8)
        return false;
    QSet<QRgb> colours;
    qsizetype notWhite = 0, samples = 0;
    for (int y = area.top(); y < area.bottom(); y += 4)
        for (int x = area.left(); x < area.right(); x += 4) {
            const QRgb pixel = grab.pixel(x, y) & 0xF0F0F0; // a little noise does not make a colour
            colours.insert(pixel);
            ++samples;
            if (pixel != 0xF0F0F0)
                ++notWhite;
        }
    return colours.size() >= 2 && notWhite * 2 > samples;
}

// Frame start times from the GUI thread, matched in order with the swaps (on the render thread when the render
// loop is threaded): the GUI thread may begin the next frame before the render thread has swapped the last.
class FrameClock : public QObject {
public:
    explicit FrameClock(QQuickWindow *window) : m_window(window)
    {
        m_clock.start();
        window->installEventFilter(this);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { swapped(); }, Qt::DirectConnection);
    }

    // The step on screen while a frame begins; -1 stops the timing.
    void setStep(int step) { m_step = step; }

    QMap<int, QList<double>> frames() const
    {
        QMutexLocker lock(&m_mutex);
        return m_frames;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest && m_step >= 0) {
            QMutexLocker lock(&m_mutex);
            m_started.push_back({m_clock.nsecsElapsed(), m_step});
        }
        return false;
    }

private:
    void swapped()
    {
        const qint64 now = m_clock.nsecsElapsed();
        QMutexLocker lock(&m_mutex);
        if (m_started.empty())
            return;
        const auto [began, step] = m_started.front();
        m_started.pop_front();
        m_frames[step] << (now - began) / 1e6;
    }

    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    int m_step = -1;
    mutable QMutex m_mutex;
    std::deque<std::pair<qint64, int>> m_started;
    QMap<int, QList<double>> m_frames;
};

double percentile(QList<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(sorted.size() * p)));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_session_frames MEDIA_DIR [SECONDS_PER_EXERCISE]  (run it with bench/session-frames)\n");
        return 2;
    }
    const int secondsPerExercise = argc > 2 ? std::max(3, atoi(argv[2])) : 8;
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
    QQuickWindow *window = module.window();
    const auto at = [&](const QString &location) { return waitFor([&] { return module.app().currentLocation() == location; }); };
    if (!at(QStringLiteral("/movement-health-dashboard")))
        return 1;
    const auto api = window->rendererInterface()->graphicsApi();
    if (api != QSGRendererInterface::OpenGL) {
        std::fprintf(stderr, "the window does not draw with OpenGL (the software renderer draws no video): run bench/session-frames\n");
        return 1;
    }
    auto *router = qobject_cast<Router *>(module.app().router());
    module.container().notifier(selectedWorkoutIdProvider).select(2);
    router->push(WorkoutRoutes::loading());
    if (!at(WorkoutRoutes::overview()))
        return 1;
    router->push(WorkoutRoutes::session());
    QObject *session = nullptr;
    if (!waitFor([&] { return (session = named(window, QStringLiteral("workoutSessionViewModel"))) != nullptr; }))
        return 1;

    FrameClock frames(window);
    QElapsedTimer clock;
    clock.start();
    int exercises = 0;
    int lastStep = -1;
    QElapsedTimer inStep;
    // The session runs on its own: titles and previews for their 5 s; each exercise for a few seconds, then next.
    while (true) {
        const int step = session->property("step").toInt();
        if (step == kComplete)
            break;
        if (step != lastStep || (step == kExercise && inStep.hasExpired(secondsPerExercise * 1000LL))) {
            if (step == kExercise && lastStep == kExercise) {
                frames.setStep(-1);
                QMetaObject::invokeMethod(session, "next");
                continue;
            }
            frames.setStep(-1);
            if (step == kExercise) {
                // Timed only once its video is drawn: the frames of an exercise screen are those of its video.
                if (!waitFor([&] { return videoOnScreen(window); }, 10000)) {
                    std::fprintf(stderr, "the video of exercise %d is not on screen\n", exercises + 1);
                    return 1;
                }
                ++exercises;
            }
            lastStep = step;
            inStep.start();
            frames.setStep(step);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    frames.setStep(-1);
    const double seconds = clock.elapsed() / 1000.0;

    const auto all = frames.frames();
    std::printf("workout session on %s, %d exercises (video on screen checked for each), %.1f s:\n",
                qPrintable(QString::fromLatin1(qgetenv("QT_QPA_PLATFORM"))), exercises, seconds);
    const bool enough = exercises >= 2 && all.contains(kComingUp) && all.contains(kPhase);
    for (int step : {kPhase, kComingUp, kExercise}) {
        const QList<double> times = all.value(step);
        if (times.isEmpty()) {
            std::printf("  %-12s no frames\n", kStepNames[step]);
            continue;
        }
        std::printf("  %-12s %5lld frames: p50 %.2f ms  p99 %.2f ms  worst %.2f ms\n", kStepNames[step], (long long)times.size(),
                    percentile(times, 0.5), percentile(times, 0.99), *std::max_element(times.begin(), times.end()));
    }
    if (!enough) {
        std::fprintf(stderr, "the workout played too little: fewer than two exercises, or no title or preview\n");
        return 1;
    }
    return 0;
}
