// Start-up benchmark: kinu_module started as a host starts it, against a minimal Qt Quick window, offscreen.
//
// The module gets keys for each start page and talks to the reference backend, which this program starts on a
// port of the system's choosing with the media of scripts/gen-media; one row starts it without keys (the
// "apiKey & userId params are required" page). Rounds alternate: the minimal window once, then every row once,
// in an order that turns from round to round, so a busy moment of the machine does not land on one row only.
//
// Per row, medians of:
//   first frame     ms from the process's start to its first frame on screen
//   content shown   ms to the first frame that shows the start page's data and the pictures within the window
//   peak RSS        the process's peak resident memory when the content is shown
// Each is divided by the minimal window's first frame (times) or peak resident memory.
// The media cache is kept between runs (warm) except in the rows marked cold, which empty it before every run.
// Only the module's media cache is emptied: the rest of the cache folder (GStreamer's plugin registry) stays, as
// it does on a device between starts.
//
// Usage: bench_startup [RUNS] [--media DIR]   (default 11 runs; DIR default <build>/media, filled by
//        scripts/gen-media when files are missing)

#include "backend_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr double kFirstFrameGoal = 1.5;
constexpr double kMemoryGoal = 1.3;
constexpr double kContentGoal = 1.5;
const QString kApiKey = QStringLiteral("bench-key");

struct Sample {
    double firstFrameMs = -1;
    double contentShownMs = -1;
    double peakRssKb = -1;
};

struct Row {
    QString label;
    std::optional<QJsonObject> keys; // none: started without keys
    bool coldCache = false;
    bool contentGoal = false; // content shown is held to kContentGoal
    std::vector<Sample> samples;
};

struct Environment {
    QString runtimeDir;
    QString cacheDir;
};

Sample runOnce(const QString &program, const QStringList &arguments, const Environment &where)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("QT_MEDIA_BACKEND"), QStringLiteral("gstreamer"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), where.runtimeDir);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), where.cacheDir);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    Sample s;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("first-frame "))
            s.firstFrameMs = line.mid(12).toDouble();
        else if (line.startsWith("content-shown "))
            s.contentShownMs = line.mid(14).toDouble();
        else if (line.startsWith("peak-rss "))
            s.peakRssKb = line.mid(9).toDouble();
    }
    return s;
}

double median(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

template<class Field>
double medianOf(const std::vector<Sample> &samples, Field field)
{
    std::vector<double> values;
    for (const Sample &s : samples)
        values.push_back(s.*field);
    return median(values);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

// Makes the media files the backend's content refers to (scripts/gen-media keeps the ones already there).
bool prepareMedia(const QString &mediaDir)
{
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KINU_BACKEND"), QStringLiteral(KINU_BACKEND_BIN));
    gen.setProcessEnvironment(env);
    gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gen.start(QStringLiteral(KINU_SOURCE_DIR "/scripts/gen-media"), {mediaDir});
    return gen.waitForFinished(600000) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
}

// Starts the reference backend on a port the system picks and returns its address.
QString startBackend(kinu::testing::BackendProcess &backend, const QString &dataDir, const QString &mediaDir)
{
    if (backend.start({QStringLiteral("--db"), dataDir + QStringLiteral("/kinu.sqlite"), QStringLiteral("--media"), mediaDir,
                       QStringLiteral("--api-key"), kApiKey},
                      30000))
        return backend.url().toString();
    std::fprintf(stderr, "bench_startup: %s\n", qPrintable(backend.failure()));
    return {};
}

QJsonObject keysFor(const QString &baseUrl, const QString &startingPage)
{
    QJsonObject keys{{QStringLiteral("apiKey"), kApiKey},
                     {QStringLiteral("userId"), QStringLiteral("bench-user")},
                     {QStringLiteral("apiBaseUrl"), baseUrl},
                     {QStringLiteral("startingPage"), startingPage}};
    if (startingPage == QLatin1String("assessment"))
        keys.insert(QStringLiteral("assessmentId"), 1);
    return keys;
}

QString ratio(double value, double base)
{
    return value < 0 || base <= 0 ? QStringLiteral("-") : QString::asprintf("%.2fx", value / base);
}

QString ms(double value)
{
    return value < 0 ? QStringLiteral("-") : QString::asprintf("%.0f", value);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 11;
    QString mediaDir = QStringLiteral(KINU_BUILD_DIR "/media");
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--media") && i + 1 < args.size())
            mediaDir = args[++i];
        else
            runs = std::max(1, args[i].toInt());
    }

    if (!prepareMedia(mediaDir)) {
        std::fprintf(stderr, "bench_startup: scripts/gen-media failed\n");
        return 1;
    }
    QTemporaryDir scratch;
    const Environment where{scratch.filePath(QStringLiteral("runtime")), scratch.filePath(QStringLiteral("cache"))};
    QDir().mkpath(where.runtimeDir);
    QFile::setPermissions(where.runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(scratch.filePath(QStringLiteral("backend")));

    kinu::testing::BackendProcess backend;
    const QString baseUrl = startBackend(backend, scratch.filePath(QStringLiteral("backend")), mediaDir);
    if (baseUrl.isEmpty())
        return 1;

    std::vector<Row> rows;
    rows.push_back({QStringLiteral("no keys"), std::nullopt, false, false, {}});
    for (const char *page : {"directory", "assessments", "assessment", "prescriptions", "workout", "minis", "movement-health-dashboard"})
        rows.push_back({QString::fromLatin1(page), keysFor(baseUrl, QString::fromLatin1(page)), false, qstrcmp(page, "assessments") == 0, {}});
    rows.push_back({QStringLiteral("assessments, cold cache"), keysFor(baseUrl, QStringLiteral("assessments")), true, false, {}});

    auto moduleArguments = [](const Row &row) {
        QStringList arguments{QStringLiteral("--trace"), QStringLiteral("--exit-after-content-shown")};
        if (row.keys)
            arguments << QStringLiteral("--keys") << QString::fromUtf8(QJsonDocument(*row.keys).toJson(QJsonDocument::Compact));
        return arguments;
    };
    auto runRow = [&](Row &row) {
        if (row.coldCache)
            QDir(where.cacheDir + QStringLiteral("/kinu_module/media")).removeRecursively();
        return runOnce(QStringLiteral(KINU_MODULE_BIN), moduleArguments(row), where);
    };

    const QString loadBefore = loadAverage();
    // One unmeasured round warms the file cache and the media cache.
    runOnce(QStringLiteral(MINIMAL_WINDOW_BIN), {}, where);
    for (Row &row : rows)
        runRow(row);

    std::vector<Sample> minimal;
    for (int round = 0; round < runs; ++round) {
        minimal.push_back(runOnce(QStringLiteral(MINIMAL_WINDOW_BIN), {}, where));
        for (size_t k = 0; k < rows.size(); ++k) {
            Row &row = rows[(k + size_t(round)) % rows.size()];
            row.samples.push_back(runRow(row));
        }
    }
    const QString loadAfter = loadAverage();
    backend.stop();

    const double baseFrame = medianOf(minimal, &Sample::firstFrameMs);
    const double baseRss = medianOf(minimal, &Sample::peakRssKb);
    std::printf("runs each: %d (offscreen, software scene graph); load average before %s, after %s\n", runs,
                qPrintable(loadBefore), qPrintable(loadAfter));
    std::printf("minimal window: first frame %s ms, peak RSS %.1f MB\n\n", qPrintable(ms(baseFrame)), baseRss / 1024);
    std::printf("| start page | first frame ms | ÷ minimal | content shown ms | ÷ minimal first frame | peak RSS MB | ÷ minimal | goals |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    bool allMet = true;
    for (const Row &row : rows) {
        const double frame = medianOf(row.samples, &Sample::firstFrameMs);
        const double shown = medianOf(row.samples, &Sample::contentShownMs);
        const double rss = medianOf(row.samples, &Sample::peakRssKb);
        bool met = frame > 0 && frame / baseFrame <= kFirstFrameGoal && rss > 0 && rss / baseRss <= kMemoryGoal;
        if (row.contentGoal)
            met = met && shown > 0 && shown / baseFrame <= kContentGoal;
        // The cold row shows what a first start costs; it has no goal of its own.
        if (!row.coldCache)
            allMet = allMet && met;
        std::printf("| %s | %s | %s | %s | %s | %.1f | %s | %s |\n", qPrintable(row.label), qPrintable(ms(frame)), qPrintable(ratio(frame, baseFrame)),
                    qPrintable(ms(shown)), qPrintable(ratio(shown, baseFrame)), rss / 1024, qPrintable(ratio(rss, baseRss)),
                    row.coldCache ? "(none)" : met ? "met" : "NOT met");
    }
    std::printf("\ngoals: first frame <= %.1fx and peak RSS <= %.1fx the minimal window's on every start page; the "
                "assessments list's content shown <= %.1fx its first frame (warm cache): %s\n",
                kFirstFrameGoal, kMemoryGoal, kContentGoal, allMet ? "met" : "NOT met");
    return 0;
}
