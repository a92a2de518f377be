#include "exit_sdk.h"

#include "method_channel_service.h"
#include "route_provider.h"
#include "usage_data_manager.h"

namespace kinu {

QString currentStartRoute(Container &container)
{
    const ModuleKeys keys = container.read(moduleKeysManagerProvider);
    return getRoute(keys.startingPage, keys.assessmentId, keys.apiKey, keys.userId);
}

void goToInitialRoute(Container &container)
{
    routerPopUntil(*container.read(routeProvider), currentStartRoute(container));
}

void exitSDK(Container &container)
{
    container.read(invokeMethodChannelProvider)->sendData(container.read(usageDataManagerProvider).toJsonText());
    const auto router = container.read(routeProvider);
    routerPopUntil(*router, currentStartRoute(container));
    if (!router->canPop())
        container.read(methodChannelProvider)->requestClose();
}

} // namespace kinu
