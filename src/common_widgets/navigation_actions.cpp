/*
 * Runs the shared buttons' pop and exit through the router and exitSDK, looking the container up
 * anew on each call. componentComplete stores whether a pop was possible, back() later chooses by
 * that stored answer, and a KinuException ends in a logged warning instead of reaching QML.
 */
#include "navigation_actions.h"

#include "exit_sdk.h"
#include "kinu_exception.h"
#include "logging.h"
#include "qml_container.h"
#include "route_provider.h"

namespace kinu {

NavigationActions::NavigationActions(QObject *parent) : QObject(parent) {}

Container &NavigationActions::container() const
{
    return containerOf(this);
}

void NavigationActions::componentComplete()
{
    try {
        m_couldPopWhenShown = container().read(routeProvider)->canPop();
        // False is the initial value, so only a change to true needs the signal.
        if (m_couldPopWhenShown)
            emit couldPopWhenShownChanged();
    } catch (const KinuException &failure) {
        qCWarning(lcRouter).noquote() << "NavigationActions:" << failure.message();
    }
}

void NavigationActions::back()
{
    if (m_couldPopWhenShown) {
        pop();
        return;
    }
    exitSdk();
}

bool NavigationActions::pop()
{
    try {
        return container().read(routeProvider)->pop();
    } catch (const KinuException &failure) {
        qCWarning(lcRouter).noquote() << "NavigationActions: cannot pop:" << failure.message();
        return false;
    }
}

void NavigationActions::exitSdk()
{
    try {
        exitSDK(container());
    } catch (const KinuException &failure) {
        qCWarning(lcRouter).noquote() << "NavigationActions: cannot leave the module:" << failure.message();
    }
}

} // namespace kinu
