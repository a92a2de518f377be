/*
 * Follows the current Router from the container and passes its changes on to QML, the page model
 * and location listeners. attachApp must run before QML first uses the singleton, because create()
 * finds the controller through a property on the engine.
 */
#include "app_controller.h"

#include "exit_sdk.h"
#include "logging.h"
#include "route_provider.h"

#include <QQmlEngine>

namespace kinu {

namespace {
constexpr const char *kAppProperty = "_kinuApp";
}

void attachApp(QQmlEngine &engine, AppController &app)
{
    engine.setProperty(kAppProperty, QVariant::fromValue(static_cast<QObject *>(&app)));
}

AppController *AppController::create(QQmlEngine *engine, QJSEngine *)
{
    auto *app = qobject_cast<AppController *>(engine->property(kAppProperty).value<QObject *>());
    if (!app) {
        qCCritical(lcRouter) << "App: no app controller is attached to this engine";
        return nullptr;
    }
    // Keeps the QML engine from deleting an object that C++ code owns.
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}

AppController::AppController(Container &container, QObject *parent) : QObject(parent), m_container(container)
{
    m_routerSubscription = container.listen(routeProvider, [this](const auto &, const std::shared_ptr<Router> &next) { adopt(next); });
    adopt(container.read(routeProvider));
}

void AppController::adopt(std::shared_ptr<Router> router)
{
    // Adopting the router already held does nothing, so pages are not reset and no signals repeat.
    if (router == m_router)
        return;
    // From here on the old router's moves no longer reach this controller.
    disconnect(m_stackConnection);
    // The old router stays alive until the view has let go of its pages.
    std::shared_ptr<Router> previous = std::exchange(m_router, std::move(router));
    m_stackConnection = connect(m_router.get(), &Router::stackChanged, this, [this] {
        emit navigationChanged();
        noteLocation();
    });
    m_pages.setRouter(m_router.get());
    emit routerChanged();
    emit navigationChanged();
    noteLocation();
}

void AppController::noteLocation()
{
    const QString location = currentLocation();
    if (location == m_lastLocation)
        return;
    // Stored before the signal, so a slot that navigates again is compared with the new location.
    m_lastLocation = location;
    emit locationChanged(location);
}

void AppController::back()
{
    if (m_router && m_router->pop())
        return;
    exitSDK(m_container);
}

void AppController::exitSdk()
{
    exitSDK(m_container);
}

} // namespace kinu
