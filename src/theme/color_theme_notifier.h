#pragma once

#include "color_theme.h"
#include "container.h"

namespace kinu {

// Holds the ColorTheme built from the host's colours (ModuleKeys::colorTheme). Host values that cannot be read
// do not leave the module without colours: the previous theme stays (the defaults at first) and a warning is
// logged under kinu.theme.
class ColorThemeNotifier : public Notifier<ColorTheme> {
public:
    ColorTheme build(Ref &ref);

private:
    bool m_hasTheme = false; // the holder has no state before the first build, so state() is not readable yet
};

inline const NotifierProvider<ColorThemeNotifier> colorThemeNotifierProvider("colorThemeNotifierProvider", Lifetime::KeepAlive);

} // namespace kinu
