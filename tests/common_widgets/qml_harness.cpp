/*
 * Builds a module with its own QML engine and window, and lets a test put components into that
 * window and drive them. The constructor wires the host side of the channel first, then attaches
 * the module's container and app to the engine, so both are in place before load() compiles any
 * QML. Loaded text becomes one item under the window's content item, and the search helpers walk
 * down from whatever item they are given. Clicks need a window that show() has exposed.
 */
#include "qml_harness.h"

#include "app_controller.h"
#include "common_image_providers.h"
#include "keyboard_contract.h"
#include "module_keys_manager.h"
#include "qml_container.h"
#include "theme_bridge.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Kinu_CommonWidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kinu_PresentationPlugin)

namespace kinu::test {

QmlHarness::QmlHarness()
{
    m_module = std::make_unique<ModuleRuntime>();
    MethodChannel &channel = m_module->channel();
    channel.setHostHandler([this](const QString &method, const QVariant &args, ReplyCallback reply) {
        // The live events have tests of their own (tst_module_events).
        if (method != QLatin1String("moduleEvent"))
            received << method + QLatin1Char(' ') + args.toString();
        // Every call is answered with success, the skipped live events too, so no caller is left
        // without a reply.
        reply(MethodReply::success());
    });
    QObject::connect(&channel, &MethodChannel::closeRequested, [this] { ++closeRequests; });

    // The same context the app root gets.
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    attachContainer(*m_engine, m_module->container());
    registerCommonImageProviders(*m_engine);
    attachApp(*m_engine, m_module->app());

    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(390, 844);
    m_window->setColor(Qt::white);
    new KeyboardContract(m_window.get());
}

QmlHarness::~QmlHarness()
{
    // Users go before what they use: the item's bindings run in the engine, and the engine holds
    // the module's container and app.
    m_loaded.reset();
    m_window.reset();
    m_engine.reset();
    m_module.reset();
}

void QmlHarness::deliverKeys(bool hideDropShadow)
{
    QJsonObject colors;
    colors.insert(QStringLiteral("hide_drop_shadow"), hideDropShadow);
    container().notifier(moduleKeysManagerProvider)
        .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("user"), .workoutCategories = QList<QJsonObject>{}, .colorTheme = colors});
}

QQuickItem *QmlHarness::load(const QByteArray &body)
{
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport Kinu.CommonWidgets\n" + body, QUrl(QStringLiteral("qrc:/tests/Loaded.qml")));
    QObject *made = component.create();
    auto *item = qobject_cast<QQuickItem *>(made);
    // A root that is created but is no QQuickItem also ends here, so it is deleted; the item
    // loaded earlier stays.
    if (!item) {
        delete made;
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_loaded.reset(item);
    item->setParentItem(m_window->contentItem());
    // Set once, not bound: a body giving only width 200 becomes 200 x 844 in the initial window
    // and ignores later resizes.
    if (item->width() <= 0)
        item->setWidth(m_window->width());
    if (item->height() <= 0)
        item->setHeight(m_window->height());
    return item;
}

bool QmlHarness::show()
{
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

QList<QQuickItem *> QmlHarness::itemsOfClass(QQuickItem *root, const char *className)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->inherits(className))
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsOfClass(child, className);
    return found;
}

QQuickItem *QmlHarness::findByObjectName(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Depth first, so a match deep in the first child wins over the second child itself.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *hit = findByObjectName(child, name))
            return hit;
    }
    return nullptr;
}

void QmlHarness::click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace kinu::test
