#include "theme_bridge.h"

#include <algorithm>
#include <limits>

#include "app_theme_notifier.h"
#include "color_theme_notifier.h"
#include "logging.h"
#include "qml_container.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace kinu {

ThemeBridge::ThemeBridge(Container &container, QObject *parent)
    : QObject(parent), m_clock(container.clock()), m_colors(container.read(colorThemeNotifierProvider)),
      m_app(container.read(appThemeProvider)), m_fromColors(m_colors), m_fromApp(m_app)
{
    // The keys change both holders in one go (the app theme follows the colours): the second change must not take
    // the first one's "before" away, so the other part's "before" is only reset when no transition runs.
    m_colorsSubscription = container.listen(colorThemeNotifierProvider, [this](const ColorTheme &previous, const ColorTheme &next) {
        if (m_progress >= 1.0)
            m_fromApp = m_app;
        m_fromColors = previous;
        m_colors = next;
        startTransition();
    });
    m_appSubscription = container.listen(appThemeProvider, [this](const AppTheme &previous, const AppTheme &next) {
        if (m_progress >= 1.0)
            m_fromColors = m_colors;
        m_fromApp = previous;
        m_app = next;
        startTransition();
    });
}

ThemeBridge::~ThemeBridge()
{
    if (m_tick)
        m_clock.cancel(*m_tick);
}

// Fonts, sizes and switches change at once; colours pass from the old theme to the new one over kTransition. A
// change during a transition starts the next one from the previous target.
void ThemeBridge::startTransition()
{
    if (m_tick)
        m_clock.cancel(*m_tick);
    m_tick.reset();
    m_transitionStart = m_clock.now();
    m_progress = 0.0;
    emit changed();
    step();
}

void ThemeBridge::step()
{
    m_tick.reset();
    const Millis elapsed = m_clock.now() - m_transitionStart;
    m_progress = std::min(1.0, qreal(elapsed.count()) / qreal(kTransition.count()));
    emit changed();
    // About one step a frame, the last one landing on the end of the transition.
    if (m_progress < 1.0)
        m_tick = m_clock.schedule(std::min(Millis(16), kTransition - elapsed), [this] { step(); });
}

QColor ThemeBridge::blend(const QColor &from, const QColor &to, qreal progress)
{
    const auto mix = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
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

qreal ThemeBridge::fittedWidth(qreal width, qreal room, qreal margin)
{
    if (room <= 0) // not laid out yet
        return width;
    return std::max(0.0, std::min(width, room - 2 * margin));
}

void ThemeBridge::setWindowSize(QSizeF size)
{
    if (size == m_windowSize)
        return;
    m_windowSize = size;
    emit windowSizeChanged();
    const WindowClass windowClass = WindowLayout::classOf(size);
    if (windowClass == m_windowClass)
        return;
    m_windowClass = windowClass;
    emit windowClassChanged();
}

qreal ThemeBridge::maxContentWidth() const
{
    return m_windowClass == WindowClass::Expanded ? WindowLayout::kColumnWidth : std::numeric_limits<qreal>::infinity();
}

QColor ThemeBridge::readable(QColor colour, QColor background)
{
    return readableColour(colour, background);
}

QColor ThemeBridge::readableOnLightGrounds(const QColor &colour) const
{
    // Each step only darkens where the ground asks for it, so the result stands out from all three.
    QColor readable = readableColour(colour, Qt::white);
    readable = readableColour(readable, withOpacity(colour, 0.1));
    return readableColour(readable, withOpacity(kinuBeige(), 0.4));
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
    // Pixel sizes throughout, so that a style without a size matches the application font as drawn. A host's size
    // is a whole number from 1 to 1000 (WholeFontSizeCodec).
    font.setPixelSize(style.size ? qRound(*style.size) : QFontInfo(appFont).pixelSize());
    return font;
}

} // namespace kinu
