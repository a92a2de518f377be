#pragma once

#include "app_theme.h"
#include "container.h"

namespace kinu {

// Holds the AppTheme. Rebuilt when isAppBarTransparent, primaryColor or fontFamily of the ModuleKeys change, or
// when the colour or text theme changes; other keys leave it alone. A primary colour that is not a hex colour
// keeps the previous primary colour (the module's default at first) and logs a warning under kinu.theme.
class AppThemeNotifier : public Notifier<AppTheme> {
public:
    AppTheme build(Ref &ref);

private:
    bool m_hasTheme = false; // the holder has no state before the first build, so state() is not readable yet
};

inline const NotifierProvider<AppThemeNotifier> appThemeProvider("appThemeProvider", Lifetime::KeepAlive);

} // namespace kinu
