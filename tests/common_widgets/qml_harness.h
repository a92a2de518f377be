#pragma once

#include "module_runtime.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <memory>

namespace kinu::test {

// A module (container, channel, App, Theme) with its own engine and a 390 x 844 window, in which a test loads
// shared components from QML text. The host side of the channel is recorded.
class QmlHarness {
public:
    QmlHarness();
    ~QmlHarness();

    ModuleRuntime &module() { return *m_module; }
    Container &container() { return m_module->container(); }
    QQmlEngine &engine() { return *m_engine; }
    QQuickWindow &window() { return *m_window; }

    // Delivers host keys, so the start route is "/" (hideDropShadow as the host's "hide_drop_shadow").
    void deliverKeys(bool hideDropShadow = false);
    // Loads QML text (imports QtQuick and Kinu.CommonWidgets added) as a child of the window's content item,
    // filling it. Fails the test (returns nullptr) with the engine's errors when it cannot be made.
    QQuickItem *load(const QByteArray &body);
    // Shows the window and waits until it is exposed.
    bool show();

    // Every descendant of `root` (itself included) whose class is `className`.
    static QList<QQuickItem *> itemsOfClass(QQuickItem *root, const char *className);
    static QQuickItem *findByObjectName(QQuickItem *root, const QString &name);
    // Clicks the centre of `item` through the window.
    void click(QQuickItem *item);

    // What the host received but the live events ("receiveResult <json>") and how often it was asked to close the module.
    QStringList received;
    int closeRequests = 0;

private:
    std::unique_ptr<ModuleRuntime> m_module;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_loaded;
};

} // namespace kinu::test
