#pragma once

// What a soak driver is asked to do: nothing unless KINU_SOAK=1 (scripts/test --soak sets it), else how many inputs,
// with which seed, within how many seconds: `driver [COUNT] [SEED] [SECONDS]`.

#include <QCoreApplication>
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

} // namespace kinu::soak
