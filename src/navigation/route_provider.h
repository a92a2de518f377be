#pragma once

#include "container.h"
#include "module_keys_manager.h"
#include "router.h"

#include <memory>

namespace kinu {

// The router, made anew on the start route whenever one of the four keys that decide it changes.
inline const Provider<std::shared_ptr<Router>> routeProvider("routeProvider", Lifetime::KeepAlive, [](Ref &ref) {
    const QString startingPage = ref.watch(moduleKeysManagerProvider, &ModuleKeys::startingPage);
    const std::optional<int> assessmentId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::assessmentId);
    const QString apiKey = ref.watch(moduleKeysManagerProvider, &ModuleKeys::apiKey);
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    return std::make_shared<Router>(getRoute(startingPage, assessmentId, apiKey, userId));
});

// The start route for the keys current now.
QString currentStartRoute(Container &container);

// Pops to the start page (the workout player's way back).
void goToInitialRoute(Container &container);

} // namespace kinu
