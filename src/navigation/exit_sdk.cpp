/*
 * Reports usage, unwinds the page stack, and asks for closing only if one page remains.
 */
#include "exit_sdk.h"

#include "method_channel_service.h"
#include "route_provider.h"
#include "start_route.h"
#include "usage_data_manager.h"

namespace kinu {

void exitSDK(Container &container)
{
    container.read(invokeMethodChannelProvider)->sendData(container.read(usageDataManagerProvider).toJsonText());
    const auto router = container.read(routeProvider);
    routerPopUntil(*router, currentStartRoute(container));
    // Popping stops at the topmost page with the start location, so pages may remain below it.
    if (!router->canPop())
        container.read(methodChannelProvider)->requestClose();
}

} // namespace kinu
