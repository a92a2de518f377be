/*
 * Computes the start location from the held keys on each call and pops the router towards it,
 * without pushing a page.
 */
#include "start_route.h"

#include "route_provider.h"

namespace kinu {

QString currentStartRoute(Container &container)
{
    const ModuleKeys keys = container.read(moduleKeysManagerProvider);
    return getRoute(*container.read(routeTableProvider), keys.startingPage, keys.assessmentId, keys.apiKey, keys.userId);
}

void goToInitialRoute(Container &container)
{
    routerPopUntil(*container.read(routeProvider), currentStartRoute(container));
}

} // namespace kinu
