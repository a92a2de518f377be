#pragma once

#include "container.h"
#include "module_events.h"
#include "module_keys_manager.h"
#include "router.h"
#include "routes.h"
#include "screen_events.h"

#include <memory>

namespace kinu {

// The routes of the module. Empty here: the module (and a test that needs routes) provides the table through an
// override, so navigation depends on no feature.
inline const Provider<std::shared_ptr<const RouteTable>> routeTableProvider("routeTableProvider", Lifetime::KeepAlive,
                                                                            [](Ref &) { return std::make_shared<const RouteTable>(); });

// The router, made anew on the start route whenever one of the four keys that decide it changes. The host hears of
// each router's start page and of every screen after it (reportScreens).
inline const Provider<std::shared_ptr<Router>> routeProvider("routeProvider", Lifetime::KeepAlive, [](Ref &ref) {
    const auto table = ref.watch(routeTableProvider);
    const QString startingPage = ref.watch(moduleKeysManagerProvider, &ModuleKeys::startingPage);
    const std::optional<qint64> assessmentId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::assessmentId);
    const QString apiKey = ref.watch(moduleKeysManagerProvider, &ModuleKeys::apiKey);
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    auto router = std::make_shared<Router>(table, getRoute(*table, startingPage, assessmentId, apiKey, userId));
    reportScreens(*router, *table, startingPage, ref.read(moduleEventsProvider));
    return router;
});

} // namespace kinu
