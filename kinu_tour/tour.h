#pragma once

#include "kinu_module.h"

#include <QDir>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

namespace kinu {

class StalledServer;

// Walks the module through its screens and states and saves one PNG of each. A stop starts a fresh module,
// brings it to a screen and state, waits for the screen to settle, and saves it as "<name>.png".
class Tour {
public:
    struct Options {
        QDir out;
        QString backendUrl;
        QString apiKey;
    };

    explicit Tour(Options options);
    ~Tour();

    // Runs every stop; returns the number of screenshots that could not be taken.
    int run();

    // ---- what a stop can do
    // Sends keys (starting from the tour's key, user and backend) with these fields added or replaced.
    void sendKeys(const QJsonObject &changes);
    // The address of a server that accepts requests and never answers: screens stay on their loading state.
    QString stalledBackendUrl();
    void push(const QString &location);
    // Waits until the current location is `location` (true) or gives up after a while (false).
    bool waitForLocation(const QString &location);
    // Lets the event loop run for `ms` so pages load and animations end.
    void settle(int ms);
    KinuModule &module() { return *m_module; }

private:
    struct Stop {
        QString name;
        std::function<bool(Tour &)> go; // false: the screen could not be reached
    };
    static QList<Stop> stops();
    bool shoot(const QString &name);

    Options m_options;
    std::unique_ptr<KinuModule> m_module;
    std::unique_ptr<StalledServer> m_stalled;
};

} // namespace kinu
