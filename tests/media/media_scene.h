#pragma once

// A container, QML engine and window for the media components: the module's media cache in a temporary folder,
// the real video player service (QtMultimedia players) and the image providers the components use.

#include "cached_image_provider.h"
#include "cached_video_player_service.h"
#include "common_image_providers.h"
#include "media_cache_provider.h"
#include "qml_container.h"
#include "theme_bridge.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace kinu::testing {

class MediaScene {
public:
    MediaScene()
    {
        const QString folder = cacheDir.path() + QStringLiteral("/media");
        container = std::make_unique<Container>(std::vector<Override>{
            Override::with<std::shared_ptr<MediaCache>>(mediaCacheProvider, [folder](Ref &ref) {
                return std::make_shared<MediaCache>(ref.read(networkAccessManagerProvider), ref.clock(), folder);
            }),
            cachedVideoPlayerServiceOverride()});
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        attachContainer(*engine, *container);
        registerCommonImageProviders(*engine);
        registerMediaImageProvider(*engine, *container);
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
    }
    // The engine's Theme singleton.
    QObject *theme()
    {
        return engine->singletonInstance<QObject *>(qmlTypeId("Kinu.Presentation", 1, 0, "Theme"));
    }
    ~MediaScene()
    {
        items.clear();
        window.reset();
        engine.reset();
        container.reset();
        QCoreApplication::processEvents();
    }

    MediaCache &cache() { return *container->read(mediaCacheProvider); }

    // Makes a component from QML text (QtQuick and Kinu.CommonWidgets imported) inside the window.
    QQuickItem *load(const QByteArray &body)
    {
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Kinu.CommonWidgets\n" + body, QUrl(QStringLiteral("qrc:/tests/media/Loaded.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        item->setParentItem(window->contentItem());
        items.emplace_back(item);
        return item;
    }
    // Takes a loaded component off the screen and deletes it.
    void remove(QQuickItem *item)
    {
        std::erase_if(items, [item](const std::unique_ptr<QQuickItem> &i) { return i.get() == item; });
    }

    // The visible Text items under `root` showing `text`.
    static int visibleTexts(QQuickItem *root, const QString &text)
    {
        int n = 0;
        for (QQuickItem *child : root->childItems()) {
            if (child->property("text").toString() == text && child->isVisible() && child->metaObject()->className() == QByteArray("QQuickText"))
                ++n;
            n += visibleTexts(child, text);
        }
        return n;
    }

    QTemporaryDir cacheDir;
    std::unique_ptr<Container> container;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::vector<std::unique_ptr<QQuickItem>> items;
};

} // namespace kinu::testing
