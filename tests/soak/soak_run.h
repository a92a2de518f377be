#pragma once

// What the soak drivers share: what a run is asked to do (nothing unless KINU_SOAK=1, which scripts/test --soak
// sets; else how many inputs, with which seed, within how many seconds: `driver [COUNT] [SEED] [SECONDS]`), and
// the peak memory of the process under test.

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace kinu::soak {

struct SoakRun {
    int total = 0;
    quint32 seed = 20240614u;
    int seconds = 300;
};

// None (and a line saying so) when soaking was not asked for; the driver then exits with 77, "skipped".
inline std::optional<SoakRun> soakRun(const QCoreApplication &app, const char *driver, int defaultTotal)
{
    if (qEnvironmentVariable("KINU_SOAK") != QLatin1String("1")) {
        std::printf("%s: skipped (set KINU_SOAK=1, or run scripts/test --soak)\n", driver);
        return std::nullopt;
    }
    const QStringList args = app.arguments();
    SoakRun run;
    run.total = args.size() > 1 ? args[1].toInt() : defaultTotal;
    if (args.size() > 2)
        run.seed = args[2].toUInt();
    if (args.size() > 3)
        run.seconds = args[3].toInt();
    return run;
}

// Peak resident memory of a process, from /proc/PID/status ("22620 kB"), or "?".
inline QByteArray peakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).simplified();
    return "?";
}

} // namespace kinu::soak
