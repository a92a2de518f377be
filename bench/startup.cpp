// Start-up benchmark: kinu_module against a minimal Qt Quick window, offscreen, alternating runs.
// Reports the median time to the first frame and the median peak resident memory of each, and their ratios.
// Usage: bench_startup [RUNS]   (default 15)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double firstFrameMs = -1;
    double wallMs = -1;
    double peakRssKb = -1;
};

Sample runOnce(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    process.setProcessEnvironment(env);
    QElapsedTimer wall;
    wall.start();
    process.start(program, arguments);
    process.waitForFinished(60000);
    Sample s;
    s.wallMs = double(wall.elapsed());
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("first-frame "))
            s.firstFrameMs = line.mid(12).toDouble();
        else if (line.startsWith("peak-rss "))
            s.peakRssKb = line.mid(9).toDouble();
    }
    return s;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QStringList moduleArgs{QStringLiteral("--trace"), QStringLiteral("--exit-after-first-frame")};

    std::vector<double> moduleFrame, moduleWall, moduleRss, minimalFrame, minimalWall, minimalRss;
    runOnce(QStringLiteral(KINU_MODULE_BIN), moduleArgs); // warm the file cache for both
    runOnce(QStringLiteral(MINIMAL_WINDOW_BIN), {});
    for (int i = 0; i < runs; ++i) {
        const Sample m = runOnce(QStringLiteral(KINU_MODULE_BIN), moduleArgs);
        const Sample w = runOnce(QStringLiteral(MINIMAL_WINDOW_BIN), {});
        moduleFrame.push_back(m.firstFrameMs);
        moduleWall.push_back(m.wallMs);
        moduleRss.push_back(m.peakRssKb);
        minimalFrame.push_back(w.firstFrameMs);
        minimalWall.push_back(w.wallMs);
        minimalRss.push_back(w.peakRssKb);
    }
    const double mf = median(moduleFrame), wf = median(minimalFrame);
    const double mr = median(moduleRss), wr = median(minimalRss);
    const double mw = median(moduleWall), ww = median(minimalWall);
    std::printf("runs each: %d (offscreen, software scene graph)\n", runs);
    std::printf("%-22s %14s %14s %8s\n", "median", "kinu_module", "minimal", "ratio");
    std::printf("%-22s %11.0f ms %11.0f ms %7.2fx\n", "start to first frame", mf, wf, mf / wf);
    std::printf("%-22s %11.0f ms %11.0f ms %7.2fx\n", "launch to exit (wall)", mw, ww, mw / ww);
    std::printf("%-22s %11.1f MB %11.1f MB %7.2fx\n", "peak resident memory", mr / 1024, wr / 1024, mr / wr);
    const bool met = mf / wf <= 1.5 && mr / wr <= 1.5;
    std::printf("goal (at most 1.5x in time and memory): %s\n", met ? "met" : "NOT met");
    return 0;
}
