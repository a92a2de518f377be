/*
 * Runs each stop against a newly started module and hands a visitor the window it reached, or the
 * reason it reached none. runStop() is the path they all take: clear the last stop's state, make a
 * device folder, start the module, let the stop move, wait for readiness, check the route, call
 * the visitor, destroy the module. Moves and waits report through m_failure, which holds the first
 * reason given since the stop began. Waits run the event loop in short steps, which is when
 * replies and the local servers get their turn.
 */
#include "tour.h"

#include "feature_registry.h"
#include "kinu_exception.h"
#include "router.h"
#include "screen_readiness.h"
#include "session_progress_store.h"
#include "text_theme.h"
#include "tour_stops.h"

#include "app_controller.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace kinu {

// Accepts connections and keeps them open without a word, so requests never finish.
class StalledServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which stalledBackendUrl() reads back.
    StalledServer() { listen(QHostAddress::LocalHost, 0); }

protected:
    void incomingConnection(qintptr handle) override
    {
        // The socket is the server's child, so the connection stays open until the server is
        // destroyed. Nothing reads from it or writes to it.
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
    }
};

// Answers each of its paths (whatever the query) with success and a fixed result, and nothing else: the states
// of a screen that the reference backend never gives.
class CannedServer {
public:
    explicit CannedServer(const Tour::CannedResults &results)
    {
        // The handler runs after this constructor has returned, so it holds its own copy of the
        // result. A result of 5 is answered as {"success": true, "result": 5}.
        for (const auto &[path, result] : results)
            m_server.route(path, [result] { return QJsonObject{{"success", true}, {"result", result}}; });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_port; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

void TourStops::add(const QString &name, const QString &route, std::function<bool(Tour &)> go)
{
    // Names must be unique: visit() finds a stop by its name and shoot() names the picture file
    // after it. The check comes before the list is changed.
    for (const TourStop &stop : m_stops)
        if (stop.name == name)
            throw KinuException(QStringLiteral("the tour has two stops named \"%1\"").arg(name));
    m_stops.push_back({name, route, std::move(go)});
}

namespace {

// Lets the event loop run a moment: the step of every wait, which checks its condition after each.
void spin()
{
    // Anything queued may run in this nested loop, so objects a caller holds across a spin can be
    // gone afterwards.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// The default text styles with every size at `scale` times its own, as a host's "text_styles" sends them.
QJsonObject scaledTextStyles(double scale)
{
    QJsonObject styles = TextTheme::defaults().toJson();
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        QJsonObject style = it.value().toObject();
        // Sizes stay whole numbers: 13 at 1.5 is 19.5 and becomes 20. The style is a copy, so it
        // has to be written back below.
        style.insert("size", qRound(style.value("size").toDouble() * scale));
        it.value() = style;
    }
    return styles;
}

} // namespace

Tour::Tour(Options options) : m_options(std::move(options)) {}
// Defined here because the unique_ptr members need the complete StalledServer and CannedServer,
// which the header only declares.
Tour::~Tour() = default;

int Tour::run()
{
    m_options.out.mkpath(QStringLiteral("."));
    int failures = 0;
    // An empty `only` is a prefix of every name, so all stops run. With "page", "page-not-found"
    // runs and "empty-keys" is skipped without counting as a failure.
    for (const TourStop &stop : tourStops().all())
        if (stop.name.startsWith(m_options.only) && !runStop(stop, [this](const Arrival &arrival) { return shoot(arrival); }))
            ++failures;
    return failures;
}

QStringList Tour::stopNames()
{
    QStringList names;
    for (const TourStop &stop : tourStops().all())
        names << stop.name;
    return names;
}

bool Tour::visit(const QString &stop, const Visitor &visitor)
{
    for (const TourStop &candidate : tourStops().all())
        if (candidate.name == stop)
            return runStop(candidate, visitor);
    // The visitor is called for an unknown name too, so it can report the reason itself.
    return visitor(Arrival{stop, nullptr, QString(), QStringLiteral("the tour has no stop of this name")});
}

bool Tour::runStop(const TourStop &stop, const Visitor &visitor)
{
    m_failure.clear();
    m_loadingShown.clear();
    // Replacing the folder deletes the previous stop's. It must exist before startModule(), which
    // passes its path to the session store.
    m_device = std::make_unique<QTemporaryDir>();
    startModule();
    // A failure a move recorded on its way (keys refused) fails the stop even when its screen came.
    bool reached = stop.go(*this) && m_failure.isEmpty() && waitUntilReady();
    if (reached) {
        const QString wrong = wrongRoute(stop);
        if (!wrong.isEmpty())
            reached = fail(wrong);
    }
    // A stop may return false without calling fail(); this way a null window still comes with a
    // reason.
    if (!reached && m_failure.isEmpty())
        m_failure = QStringLiteral("a move of the stop failed");
    // The window and the location belong to the running module, so the visitor is called before
    // the reset below. After that the window pointer is dead.
    const bool visited = visitor(Arrival{stop.name, reached ? m_module->window() : nullptr, m_module->app().currentLocation(),
                                         reached ? QString() : m_failure});
    m_module.reset();
    return visited;
}

// What is wrong when the screen reached is not a page of the route the stop says it shows.
QString Tour::wrongRoute(const TourStop &stop) const
{
    static const RouteTable routes = moduleRouteTable();
    const QString location = m_module->app().currentLocation();
    // No match gives an empty name, which equals the empty route of a stop such as
    // "page-not-found" at /assessment/null.
    const auto match = routes.match(location);
    const QString shown = match ? match->route.name : QString();
    if (shown == stop.route)
        return {};
    return QStringLiteral("the stop is to show a page of route \"%1\", and shows one of \"%2\"").arg(stop.route, shown);
}

void Tour::startModule()
{
    ModuleRuntime::Options options;
    options.overrides.push_back(Override::value<std::shared_ptr<SessionProgressStore>>(
        sessionProgressStoreProvider, std::make_shared<SessionProgressStore>(m_device->path())));
    m_module = std::make_unique<ModuleRuntime>(std::move(options));
    m_module->start(m_options.windowSize);
}

void Tour::restartModule()
{
    // Without this reset, the assignment in startModule() would construct the new module while the
    // old one still existed on the same folder.
    m_module.reset();
    startModule();
}

bool Tour::waitUntil(const QString &what, const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is tested before the first spin, so one that already holds costs no time. A
    // refusal of the keys does not cut the wait short.
    while (!condition()) {
        if (waited.elapsed() > kWaitBoundMs)
            return fail(QStringLiteral("waited %1 s for %2").arg(kWaitBoundMs / 1000).arg(what));
        spin();
    }
    return true;
}

bool Tour::waitForLocation(const QString &location)
{
    return waitUntil(QStringLiteral("the location %1").arg(location), [&] { return m_module->app().currentLocation() == location; });
}

bool Tour::waitUntilReady()
{
    QQuickWindow *window = m_module->window();
    if (!window)
        return fail(QStringLiteral("the module has no window"));
    // A new object for each wait, so every visible Canvas is asked to paint again.
    ScreenReadiness readiness(*window);
    for (const QPointer<const QObject> &screen : std::as_const(m_loadingShown))
        if (screen)
            readiness.allowLoading(screen);
    bool drawn = false;
    // The lambda writes to a local variable and the window outlives this call, so both ways out of
    // the loop must disconnect it.
    const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
    QStringList pending;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() <= kWaitBoundMs) {
        pending = readiness.pending();
        if (pending.isEmpty()) {
            // A frame lays out what is placed as it is prepared (positioners, texts) and starts what that starts:
            // the screen is ready when it still is once a frame has been drawn.
            drawn = false;
            // A window with nothing to change may draw no frame by itself, so one is requested.
            window->update();
            while (!drawn && waited.elapsed() <= kWaitBoundMs)
                spin();
            pending = readiness.pending();
            if (drawn && pending.isEmpty()) {
                QObject::disconnect(frames);
                return true;
            }
            // Nothing else was pending here, so without this line the failure would list no cause.
            if (!drawn)
                pending << QStringLiteral("a frame drawn");
        }
        spin();
    }
    QObject::disconnect(frames);
    return fail(QStringLiteral("waited %1 s for the screen to be ready; still waiting for:\n    %2")
                    .arg(kWaitBoundMs / 1000)
                    .arg(pending.join(QStringLiteral("\n    "))));
}

QObject *Tour::findOnTop(const std::function<bool(QObject *)> &matches) const
{
    QQuickWindow *window = m_module ? m_module->window() : nullptr;
    if (!window)
        return nullptr;
    // Breadth first, so objects nearer the window's root are found first. A hidden item is skipped
    // with everything below it, which leaves out the covered pages.
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeFirst();
        if (!next->isVisible())
            continue;
        for (QObject *child : next->children())
            if (matches(child))
                return child;
        pending << next->childItems();
    }
    return nullptr;
}

QObject *Tour::onTop(const QString &objectName) const
{
    return findOnTop([&](QObject *object) { return object->objectName() == objectName; });
}

bool Tour::fail(const QString &why)
{
    // The first reason wins: after refused keys, the location wait that then times out must not
    // hide the refusal.
    if (m_failure.isEmpty())
        m_failure = why;
    return false;
}

void Tour::sendKeys(const QJsonObject &changes)
{
    QJsonObject keys{{"apiKey", m_options.apiKey}, {"userId", "tour-user"}, {"apiBaseUrl", m_options.backendUrl}};
    if (m_options.textScale != 1.0)
        keys.insert("theme", QJsonObject{{"text_styles", scaledTextStyles(m_options.textScale)}});
    // Applied last, so a stop's own fields win. A field is replaced whole: a "theme" given here
    // drops the scaled text styles rather than merging with them.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        keys.insert(it.key(), it.value());
    // The reply is not waited for. A refusal lands in m_failure, which runStop() checks after the
    // stop's moves.
    m_module->channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)),
                                   [this](const MethodReply &reply) {
                                       if (!reply.ok)
                                           fail(QStringLiteral("the keys were refused: %1").arg(reply.errorMessage));
                                   });
}

QString Tour::cannedBackendUrl(const CannedResults &results)
{
    // Each call adds a server with its own port, so two stops can give the same path different
    // results.
    m_canned.push_back(std::make_unique<CannedServer>(results));
    return QStringLiteral("http://127.0.0.1:%1").arg(m_canned.back()->port());
}

QString Tour::stalledBackendUrl()
{
    // Made on first use and then shared by all later stops, since it holds no state of theirs.
    if (!m_stalled)
        m_stalled = std::make_unique<StalledServer>();
    return QStringLiteral("http://127.0.0.1:%1").arg(m_stalled->serverPort());
}

void Tour::push(const QString &location)
{
    auto *router = qobject_cast<Router *>(m_module->app().router());
    // Nothing is returned to the caller: a missing router shows up through m_failure. Arrival is
    // not awaited either, so a stop follows this with a wait.
    if (!router) {
        fail(QStringLiteral("the module has no router to open %1 with").arg(location));
        return;
    }
    router->push(location);
}

bool Tour::shoot(const Arrival &arrival)
{
    const QString file = m_options.out.filePath(arrival.stop + QStringLiteral(".png"));
    // A screen not reached gives a null image, so it shares the error branch with a failed grab or
    // save; an empty arrival.failure tells them apart.
    const QImage image = arrival.window ? arrival.window->grabWindow() : QImage();
    if (image.isNull() || !image.save(file)) {
        std::fprintf(stderr, "tour: %s could not be taken (at %s): %s\n", qPrintable(arrival.stop), qPrintable(arrival.location),
                     qPrintable(arrival.failure.isEmpty() ? QStringLiteral("the picture could not be saved") : arrival.failure));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace kinu
