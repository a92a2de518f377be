#pragma once

#include "container.h"
#include "models/module_keys.h"
#include "models/module_keys_update.h"

namespace kinu {

// Holds the host's keys for the module's life. Readers observe single fields with
// ref.watch(moduleKeysManagerProvider, &ModuleKeys::field).
class ModuleKeysManager : public Notifier<ModuleKeys> {
public:
    ModuleKeys build(Ref &) { return ModuleKeys{}; }

    // apiKey, userId and workoutCategories always take the given values; every other field only when given.
    void updateModuleKeys(ModuleKeysUpdate update);
};

inline const NotifierProvider<ModuleKeysManager> moduleKeysManagerProvider("moduleKeysManagerProvider", Lifetime::KeepAlive);

} // namespace kinu
