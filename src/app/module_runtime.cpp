#include "module_runtime.h"

#include "app_controller.h"
#include "cached_image_provider.h"
#include "cached_video_player_service.h"
#include "common_image_providers.h"
#include "feature_registry.h"
#include "focus_scroller.h"
#include "keyboard_contract.h"
#include "media_cache_provider.h"
#include "method_channel_service.h"
#include "page_stack_model.h"
#include "qml_container.h"
#include "qt_audio_player_service.h"
#include "register_fonts.h"
#include "route_provider.h"
#include "screen_saver_keep_awake.h"
#include "text_theme_notifier.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <future>
#include <vector>

// The features' plugins are imported by the generated feature registry.
Q_IMPORT_QML_PLUGIN(Kinu_PresentationPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_CommonWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_AppPlugin)

namespace kinu {

namespace {
// Started while the program is loaded, so it counts from (nearly) the start of the process.
const QElapsedTimer &processTimer()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
[[maybe_unused]] const bool kTimerStarted = (processTimer(), true);
// The weights of the default text styles (TextTheme::defaults) and of the module's own bold texts.
constexpr std::array<int, 4> kDefaultStyleWeights{400, 600, 700, 800};
void addUnlessOverridden(std::vector<Override> &overrides, Override fallback)
{
    const bool given = std::any_of(overrides.begin(), overrides.end(), [&](const Override &o) { return o.identity == fallback.identity; });
    if (!given)
        overrides.push_back(std::move(fallback));
}

} // namespace

qint64 ModuleRuntime::uptimeMs() { return processTimer().elapsed(); }

ModuleRuntime::ModuleRuntime(Options options, QObject *parent) : QObject(parent)
{
    // What a running module overrides, unless the caller brings its own: videos through the media cache, sounds
    // through QtMultimedia, the screen kept on through the desktop's screen saver, and the routes of every
    // feature the build added.
    addUnlessOverridden(options.overrides, Override::with<std::shared_ptr<VideoPlayerService>>(videoPlayerRepositoryProvider, [](Ref &ref) {
        return std::make_shared<CachedVideoPlayerService>(ref.read(mediaCacheProvider));
    }));
    addUnlessOverridden(options.overrides, Override::with<std::shared_ptr<AudioPlayerService>>(audioPlayerServiceProvider, [](Ref &) {
        return std::make_shared<QtAudioPlayerService>();
    }));
    addUnlessOverridden(options.overrides, Override::with<std::shared_ptr<KeepAwake>>(keepAwakeProvider, [](Ref &) {
        return std::make_shared<ScreenSaverKeepAwake>();
    }));
    addUnlessOverridden(options.overrides, Override::with<std::shared_ptr<const RouteTable>>(routeTableProvider, [](Ref &) {
        return std::make_shared<const RouteTable>(moduleRouteTable());
    }));
    m_container = std::make_unique<Container>(std::move(options.overrides), std::move(options.clock));
    // Making the service installs the handler for the host's calls, so a "getResult" sent right away is handled.
    m_container->read(invokeMethodChannelProvider);
    m_app = std::make_unique<AppController>(*m_container);
}

ModuleRuntime::~ModuleRuntime()
{
    m_fontWeights.reset();
    m_root.reset();
    m_engine.reset();
    m_app.reset();
    m_container.reset();
}

MethodChannel &ModuleRuntime::channel() { return *m_container->read(methodChannelProvider); }

QQuickWindow *ModuleRuntime::window() const
{
    return qobject_cast<QQuickWindow *>(m_root.get());
}

void ModuleRuntime::start(QSize size)
{
    if (m_engine)
        return;
    // The font files are parsed on another core while the QML is compiled. The weights of the default text styles
    // are needed before the first page is made; the family's other weights only once the host's text styles name
    // one (followHostFontWeights), so a module that never shows them neither parses nor holds them.
    auto fonts = std::async(std::launch::async, [] {
        QStringList filters;
        for (int weight : kDefaultStyleWeights)
            filters << QStringLiteral("*_%1*").arg(weight);
        return registerFonts(filters);
    });
    // Before its first picture Qt Quick asks which image formats there are, which loads every image format
    // plugin; asked here on a pool thread, that happens meanwhile, and the first picture finds them loaded.
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KINU SDK Module"));
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(*m_engine, *m_container);
    registerCommonImageProviders(*m_engine);
    registerMediaImageProvider(*m_engine, *m_container);
    attachApp(*m_engine, *m_app);
    emit startStepDone(QStringLiteral("engine"), uptimeMs());
    QQmlComponent root(m_engine.get(), QUrl(QStringLiteral("qrc:/Kinu/App/Main.qml")));
    emit startStepDone(QStringLiteral("root-compiled"), uptimeMs());
    // The type loader's thread loads the pages already on the stack (their imports and files) while the fonts are
    // still parsed; the page loaders of Main.qml then find them loaded.
    std::vector<std::unique_ptr<QQmlComponent>> pagesAhead;
    const QAbstractItemModel &pages = *qobject_cast<QAbstractItemModel *>(m_app->pages());
    for (int row = 0; row < pages.rowCount(); ++row) {
        const QUrl url(pages.data(pages.index(row, 0), PageStackModel::UrlRole).toString());
        pagesAhead.push_back(std::make_unique<QQmlComponent>(m_engine.get(), url, QQmlComponent::Asynchronous));
    }
    fonts.wait();
    emit startStepDone(QStringLiteral("fonts"), uptimeMs());
    // After the defaults are in (registration is not made for two threads at once) and before the first page is
    // laid out, so a host's weight is there for its first layout.
    followHostFontWeights();
    m_root.reset(root.createWithInitialProperties({{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}}));
    if (!m_root) {
        qCritical().noquote() << root.errorString();
        return;
    }
    pagesAhead.clear();
    emit startStepDone(QStringLiteral("page-created"), uptimeMs());
    if (QQuickWindow *w = window()) {
        new FocusScroller(w);
        new KeyboardContract(w);
        connect(w, &QQuickWindow::frameSwapped, this, [this] {
            if (m_firstFrameSeen)
                return;
            m_firstFrameSeen = true;
            emit firstFrame(uptimeMs());
        });
    }
}

void ModuleRuntime::followHostFontWeights()
{
    m_fontWeights = m_container->listen(textThemeNotifierProvider, [](const TextTheme &, const TextTheme &theme) {
        const QJsonObject styles = theme.toJson();
        const bool otherWeight = std::any_of(styles.begin(), styles.end(), [](const QJsonValue &style) {
            const int weight = style.toObject().value(QLatin1String("weight")).toInt(400);
            return std::find(kDefaultStyleWeights.begin(), kDefaultStyleWeights.end(), weight) == kDefaultStyleWeights.end();
        });
        if (otherWeight)
            registerFonts(); // every bundled weight; the ones already there are not loaded again
    }, true);
}

} // namespace kinu
