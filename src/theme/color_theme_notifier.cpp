/*
 * Rebuilds the colour theme from the watched host colours, falling back to the last good one.
 */
#include "color_theme_notifier.h"

#include "logging.h"
#include "module_keys_manager.h"

namespace kinu {

ColorTheme ColorThemeNotifier::build(Ref &ref)
{
    const std::optional<QJsonObject> colors = ref.watch(moduleKeysManagerProvider, &ModuleKeys::colorTheme);
    // Set before parsing, so a failed first build counts too: its defaults are the state kept next
    // time.
    const bool hadTheme = std::exchange(m_hasTheme, true);
    try {
        return ColorTheme::fromJson(colors.value_or(QJsonObject()));
    } catch (const KinuException &e) {
        qCWarning(lcTheme).noquote() << "host colours not applied, keeping the previous colours:" << e.message();
        return hadTheme ? state() : ColorTheme::defaults();
    }
}

} // namespace kinu
