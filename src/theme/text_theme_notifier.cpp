/*
 * Rebuilds the text theme from the watched host styles, falling back to the last good one.
 */
#include "text_theme_notifier.h"

#include "logging.h"
#include "module_keys_manager.h"

namespace kinu {

TextTheme TextThemeNotifier::build(Ref &ref)
{
    const std::optional<QJsonObject> styles = ref.watch(moduleKeysManagerProvider, &ModuleKeys::textTheme);
    // Set before parsing, so a failed first build counts too: its defaults are the state kept next
    // time.
    const bool hadTheme = std::exchange(m_hasTheme, true);
    try {
        return TextTheme::fromJson(styles.value_or(QJsonObject()));
    } catch (const KinuException &e) {
        qCWarning(lcTheme).noquote() << "host text styles not applied, keeping the previous text styles:" << e.message();
        return hadTheme ? state() : TextTheme::defaults();
    }
}

} // namespace kinu
