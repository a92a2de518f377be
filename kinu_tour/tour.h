#pragma once

#include "module_runtime.h"

#include <QDir>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QQuickWindow;

namespace kinu {

class StalledServer;
class CannedServer;

// Walks the module through its screens and states. A stop starts a fresh module, brings it to a screen and
// state, waits for the screen to settle and hands the window to a visitor; run() saves it as "<name>.png".
class Tour {
public:
    struct Options {
        QDir out; // where run() saves the pictures
        QString backendUrl;
        QString apiKey;
        QString only; // run() takes only the stops whose names start with this
        QSize windowSize = ModuleRuntime::kDefaultWindowSize;
        // Every text style of the host's theme at this multiple of its default size (a user's large type); at 1
        // no theme is sent.
        double textScale = 1.0;
    };

    // A stop's screen, settled. `window` is null when the screen could not be reached; `location` is where the
    // module was then.
    struct Arrival {
        QString stop;
        QQuickWindow *window = nullptr;
        QString location;
    };
    // Returns false when what it does with the screen failed.
    using Visitor = std::function<bool(const Arrival &)>;

    explicit Tour(Options options);
    ~Tour();

    // Runs every stop (of `only`) and saves a PNG of each; returns the number of screenshots that could not be taken.
    int run();
    // The stops' names, in the order run() takes them.
    static QStringList stopNames();
    // Runs the stop of this name (an unknown name reaches no screen) and returns what `visitor` returned. The
    // module lives until the visitor returns.
    bool visit(const QString &stop, const Visitor &visitor);

    // ---- what a stop can do
    // Sends keys (starting from the tour's key, user, backend and text styles) with these fields added or replaced.
    void sendKeys(const QJsonObject &changes);
    // The address of a server that accepts requests and never answers: screens stay on their loading state.
    QString stalledBackendUrl();
    // Paths and the result each answers with.
    using CannedResults = QList<std::pair<QString, QJsonValue>>;
    // The address of a new server that answers only these paths (whatever the query), each with success and its
    // result: states the reference backend never gives.
    QString cannedBackendUrl(const CannedResults &results);
    void push(const QString &location);
    // Waits until the current location is `location` (true) or gives up after a while (false).
    bool waitForLocation(const QString &location);
    // Lets the event loop run for `ms` so pages load and animations end.
    void settle(int ms);
    // The module is killed and started again on the same device: what it kept on disk is there, nothing else.
    void restartModule();
    ModuleRuntime &module() { return *m_module; }

private:
    struct Stop {
        QString name;
        std::function<bool(Tour &)> go; // false: the screen could not be reached
    };
    static QList<Stop> stops();
    bool runStop(const Stop &stop, const Visitor &visitor);
    bool shoot(const Arrival &arrival);

    void startModule();

    Options m_options;
    // The device folder of the stop under way (its kept workout session): every stop starts on an empty one.
    std::unique_ptr<QTemporaryDir> m_device;
    std::unique_ptr<ModuleRuntime> m_module;
    std::unique_ptr<StalledServer> m_stalled;
    std::vector<std::unique_ptr<CannedServer>> m_canned; // one per stop that asked, kept for the tour
};

} // namespace kinu
