#include "common_image_providers.h"

#include "tinted_icon_provider.h"

#include <QQmlEngine>

namespace kinu {

void registerCommonImageProviders(QQmlEngine &engine)
{
    // The engine owns its providers.
    if (!engine.imageProvider(QStringLiteral("icon")))
        engine.addImageProvider(QStringLiteral("icon"), new TintedIconProvider);
}

} // namespace kinu
