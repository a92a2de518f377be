#pragma once

#include "container.h"
#include "text_theme.h"

namespace kinu {

// Holds the TextTheme built from the host's text styles (ModuleKeys::textTheme). Host values that cannot be read
// leave the previous text theme in place (the defaults at first) and log a warning under kinu.theme.
class TextThemeNotifier : public Notifier<TextTheme> {
public:
    TextTheme build(Ref &ref);

private:
    bool m_hasTheme = false; // the holder has no state before the first build, so state() is not readable yet
};

inline const NotifierProvider<TextThemeNotifier> textThemeNotifierProvider("textThemeNotifierProvider", Lifetime::KeepAlive);

} // namespace kinu
