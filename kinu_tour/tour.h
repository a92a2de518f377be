#pragma once

#include "module_runtime.h"
#include "screen_view_model.h"

#include <QDir>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kinu {

class StalledServer;
class CannedServer;
struct TourStop;

// Walks the module through its screens and states. A stop starts a fresh module, brings it to a screen and
// state, waits until the screen is ready (screen_readiness.h) and hands the window to a visitor; run() saves it as
// "<name>.png". The stops come from the features (tour_stops.h).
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

    // A stop's screen, ready. `window` is null when the screen could not be reached or did not become ready;
    // `failure` then says what the stop was waiting for. `location` is where the module was.
    struct Arrival {
        QString stop;
        QQuickWindow *window = nullptr;
        QString location;
        QString failure;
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

    // Every wait below returns false when what it waits for does not come within its bound (kWaitBoundMs), and
    // then records what it was waiting for: the stop fails naming it.
    static constexpr int kWaitBoundMs = 15000;
    // Runs the event loop until `condition` holds.
    bool waitUntil(const QString &what, const std::function<bool()> &condition);
    bool waitForLocation(const QString &location);
    // Until the screen is ready to be looked at: nothing on it still loading, moving or unpainted.
    bool waitUntilReady();
    // The view model of type T on the top page once it shows `status` (null when it does not come). A screen
    // waited for in its loading state is meant to be seen loading: readiness lets it be.
    template <typename T>
    T *waitForScreen(ScreenViewModel::Status status = ScreenViewModel::Data);
    // The first object of type T held by a visible item of the window: on the top page, as the pages below are
    // hidden. Pages are children of the page stack as items, not as objects, so the search follows child items
    // and looks at the objects each item holds.
    template <typename T>
    T *onTop() const;
    // The object of this name, found as onTop() finds objects.
    QObject *onTop(const QString &objectName) const;
    // Records why the stop cannot go on and returns false, for a stop's move that fails other than by waiting.
    bool fail(const QString &why);

    // The module is killed and started again on the same device: what it kept on disk is there, nothing else.
    void restartModule();
    ModuleRuntime &module() { return *m_module; }

private:
    bool runStop(const TourStop &stop, const Visitor &visitor);
    bool shoot(const Arrival &arrival);
    QString wrongRoute(const TourStop &stop) const;
    QObject *findOnTop(const std::function<bool(QObject *)> &matches) const;

    void startModule();

    Options m_options;
    // The device folder of the stop under way (its kept workout session): every stop starts on an empty one.
    std::unique_ptr<QTemporaryDir> m_device;
    std::unique_ptr<ModuleRuntime> m_module;
    std::unique_ptr<StalledServer> m_stalled;
    std::vector<std::unique_ptr<CannedServer>> m_canned; // one per stop that asked, kept for the tour
    QString m_failure; // what the stop under way waited for in vain, or why it could not go on
    QList<QPointer<const QObject>> m_loadingShown; // the screens the stop under way means to show loading
};

template <typename T>
T *Tour::onTop() const
{
    return static_cast<T *>(findOnTop([](QObject *object) { return qobject_cast<T *>(object) != nullptr; }));
}

template <typename T>
T *Tour::waitForScreen(ScreenViewModel::Status status)
{
    T *screen = nullptr;
    const QString what = QStringLiteral("%1 showing %2")
                             .arg(QString::fromLatin1(T::staticMetaObject.className()),
                                  QString::fromLatin1(QMetaEnum::fromType<ScreenViewModel::Status>().valueToKey(status)));
    const bool shown = waitUntil(what, [&] {
        screen = onTop<T>();
        return screen && screen->status() == status;
    });
    if (shown && status == ScreenViewModel::Loading)
        m_loadingShown.push_back(screen);
    return shown ? screen : nullptr;
}

} // namespace kinu
