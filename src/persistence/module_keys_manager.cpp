/*
 * Merges one delivery from the host into the held keys, working on a copy that a single setState
 * stores, so observers never see a half-updated mix.
 */
#include "module_keys_manager.h"

namespace kinu {

void ModuleKeysManager::updateModuleKeys(ModuleKeysUpdate update)
{
    ModuleKeys next = state();
    next.apiKey = std::move(update.apiKey);
    next.userId = std::move(update.userId);
    // Replaced even when empty, so a token never outlives the user it came with.
    next.userToken = std::move(update.userToken);
    next.workoutCategories = std::move(update.workoutCategories);
    if (update.apiBaseUrl)
        next.apiBaseUrl = *update.apiBaseUrl;
    // With 12 held, an update without an id leaves 12.
    if (update.assessmentId)
        next.assessmentId = update.assessmentId;
    if (update.colorTheme)
        next.colorTheme = std::move(update.colorTheme);
    if (update.fontFamily)
        next.fontFamily = *update.fontFamily;
    if (update.isAppBarTransparent)
        next.isAppBarTransparent = *update.isAppBarTransparent;
    if (update.primaryColor)
        next.primaryColor = *update.primaryColor;
    if (update.startingPage)
        next.startingPage = *update.startingPage;
    if (update.textTheme)
        next.textTheme = std::move(update.textTheme);
    if (update.events)
        next.events = *update.events;
    setState(std::move(next));
}

} // namespace kinu
