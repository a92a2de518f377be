#include "module_keys_manager.h"

namespace kinu {

void ModuleKeysManager::updateModuleKeys(std::optional<QString> apiBaseUrl, QString apiKey, std::optional<int> assessmentId,
                                         std::optional<QJsonObject> colorTheme, std::optional<QString> fontFamily,
                                         std::optional<bool> isAppBarTransparent, std::optional<QString> primaryColor,
                                         std::optional<QString> startingPage, std::optional<QJsonObject> textTheme,
                                         QString userId, std::optional<QList<QJsonObject>> workoutCategories)
{
    ModuleKeys next = state();
    next.apiKey = std::move(apiKey);
    next.userId = std::move(userId);
    next.workoutCategories = std::move(workoutCategories);
    if (apiBaseUrl)
        next.apiBaseUrl = *apiBaseUrl;
    if (assessmentId)
        next.assessmentId = assessmentId;
    if (colorTheme)
        next.colorTheme = colorTheme;
    if (fontFamily)
        next.fontFamily = *fontFamily;
    if (isAppBarTransparent)
        next.isAppBarTransparent = *isAppBarTransparent;
    if (primaryColor)
        next.primaryColor = *primaryColor;
    if (startingPage)
        next.startingPage = *startingPage;
    if (textTheme)
        next.textTheme = textTheme;
    setState(std::move(next));
}

} // namespace kinu
