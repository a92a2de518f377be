#include "exit_sdk.h"

#include "method_channel_service.h"
#include "module_events.h"
#include "route_provider.h"
#include "start_route.h"
#include "usage_data_manager.h"

namespace kinu {

void exitSDK(Container &container)
{
    const UsageData counters = container.read(usageDataManagerProvider);
    const auto router = container.read(routeProvider);
    // Back on the start page before the host hears the rest: every event of the visit, the start page shown
    // again, then the counters, then "receiveResult" with them.
    routerPopUntil(*router, currentStartRoute(container));
    const auto events = container.read(moduleEventsProvider);
    events->send(QStringLiteral("moduleClosing"), QJsonObject{{QStringLiteral("counters"), counters.toJson()}});
    events->flush();
    container.read(invokeMethodChannelProvider)->sendData(counters.toJsonText());
    if (!router->canPop())
        container.read(methodChannelProvider)->requestClose();
}

} // namespace kinu
