#include "theme_bridge.h"

#include "app_theme_notifier.h"
#include "color_theme_notifier.h"
#include "logging.h"
#include "qml_container.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace kinu {

ThemeBridge::ThemeBridge(Container &container, QObject *parent)
    : QObject(parent), m_colors(container.read(colorThemeNotifierProvider)), m_app(container.read(appThemeProvider))
{
    m_colorsSubscription = container.listen(colorThemeNotifierProvider, [this](const ColorTheme &, const ColorTheme &next) {
        m_colors = next;
        emit changed();
    });
    m_appSubscription = container.listen(appThemeProvider, [this](const AppTheme &, const AppTheme &next) {
        m_app = next;
        emit changed();
    });
}

ThemeBridge *ThemeBridge::create(QQmlEngine *engine, QJSEngine *)
{
    try {
        return new ThemeBridge(containerOf(*engine));
    } catch (const KinuException &failure) {
        qCCritical(lcTheme).noquote() << "Theme:" << failure.message();
        return nullptr;
    }
}

QColor ThemeBridge::withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QVariantMap ThemeBridge::colorScheme() const
{
    const ColorScheme &s = m_app.colorScheme;
    return QVariantMap{
        {QStringLiteral("brightness"), s.brightness},
        {QStringLiteral("primary"), s.primary.toQColor()},
        {QStringLiteral("onPrimary"), s.onPrimary.toQColor()},
        {QStringLiteral("secondary"), s.secondary.toQColor()},
        {QStringLiteral("onSecondary"), s.onSecondary.toQColor()},
        {QStringLiteral("error"), s.error.toQColor()},
        {QStringLiteral("onError"), s.onError.toQColor()},
        {QStringLiteral("background"), s.background.toQColor()},
        {QStringLiteral("onBackground"), s.onBackground.toQColor()},
        {QStringLiteral("surface"), s.surface.toQColor()},
        {QStringLiteral("onSurface"), s.onSurface.toQColor()},
        {QStringLiteral("primaryVariant"), s.primaryVariant.toQColor()},
        {QStringLiteral("secondaryVariant"), s.secondaryVariant.toQColor()},
    };
}

QVariantMap ThemeBridge::shadow(ShadowKind kind) const
{
    const BoxShadow s = StandardShadows::resolve(kind, m_colors.hideDropShadow);
    return QVariantMap{
        {QStringLiteral("color"), ArgbColor::fromArgb(s.color).toQColor()},
        {QStringLiteral("offsetX"), s.offsetX},
        {QStringLiteral("offsetY"), s.offsetY},
        {QStringLiteral("blur"), s.blur},
        {QStringLiteral("spread"), s.spread},
    };
}

QFont ThemeBridge::fontOf(const TextStyle &style)
{
    const QFont appFont = QGuiApplication::font();
    QFont font = appFont;
    if (style.fontFamily)
        font.setFamilies({*style.fontFamily});
    font.setWeight(QFont::Weight(style.weight));
    // Pixel sizes throughout, so that a style without a size matches the application font as drawn; a host size
    // below 1 cannot be drawn and is treated as unset.
    font.setPixelSize(style.size && *style.size >= 1 ? qRound(*style.size) : QFontInfo(appFont).pixelSize());
    return font;
}

} // namespace kinu
