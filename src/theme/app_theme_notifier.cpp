/*
 * Rebuilds the AppTheme from the watched keys and themes, and replaces an unreadable primary
 * colour so that the other changes still take effect.
 */
#include "app_theme_notifier.h"

#include "color_theme_notifier.h"
#include "hex_color.h"
#include "logging.h"
#include "module_keys_manager.h"
#include "text_theme_notifier.h"

namespace kinu {

AppTheme AppThemeNotifier::build(Ref &ref)
{
    const bool isAppBarTransparent = ref.watch(moduleKeysManagerProvider, &ModuleKeys::isAppBarTransparent);
    const QString primaryText = ref.watch(moduleKeysManagerProvider, &ModuleKeys::primaryColor);
    const QString fontFamily = ref.watch(moduleKeysManagerProvider, &ModuleKeys::fontFamily);
    const TextTheme textTheme = ref.watch(textThemeNotifierProvider);
    const ColorTheme colorTheme = ref.watch(colorThemeNotifierProvider);

    // Tells whether state() can be read in the handler below, while marking the theme as present
    // for later builds.
    const bool hadTheme = std::exchange(m_hasTheme, true);
    ArgbColor primary;
    try {
        primary = HexColor::fromHex(primaryText);
    } catch (const KinuException &e) {
        qCWarning(lcTheme).noquote() << "host primary colour not applied, keeping the previous one:" << e.message();
        // The default colour must itself be a valid hex colour, since an exception thrown here
        // would leave build().
        primary = hadTheme ? state().primaryColor : HexColor::fromHex(ModuleKeys{}.primaryColor);
    }
    return AppTheme::build(primary, isAppBarTransparent, fontFamily, textTheme, colorTheme);
}

} // namespace kinu
