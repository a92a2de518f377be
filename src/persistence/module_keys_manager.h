#pragma once

#include "container.h"
#include "models/module_keys.h"

namespace kinu {

// Holds the host's keys for the module's life. Readers observe single fields with
// ref.watch(moduleKeysManagerProvider, &ModuleKeys::field).
class ModuleKeysManager : public Notifier<ModuleKeys> {
public:
    ModuleKeys build(Ref &) { return ModuleKeys{}; }

    // apiKey, userId and workoutCategories always take the given values; every other field only when given.
    void updateModuleKeys(std::optional<QString> apiBaseUrl, QString apiKey, std::optional<int> assessmentId,
                          std::optional<QJsonObject> colorTheme, std::optional<QString> fontFamily,
                          std::optional<bool> isAppBarTransparent, std::optional<QString> primaryColor,
                          std::optional<QString> startingPage, std::optional<QJsonObject> textTheme, QString userId,
                          std::optional<QList<QJsonObject>> workoutCategories);
};

inline const NotifierProvider<ModuleKeysManager> moduleKeysManagerProvider("moduleKeysManagerProvider", Lifetime::KeepAlive);

} // namespace kinu
