#pragma once

// Drives the whole module in a test the way a user and a host do: starts it with keys, finds items and view
// models on the top page, and taps items in the real (offscreen) window.

#include "module_runtime.h"
#include "screen_view_model.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kinu {
class Router;
}

namespace kinu::testing {

class ModuleDriver {
public:
    // Starts a fresh module (dropping any earlier one) with these options and sends it `keys` as the host's
    // "getResult". The host side answers every call and records it: the live events in moduleEvents, every
    // other call in hostCalls.
    void start(const QJsonObject &keys, ModuleRuntime::Options options = {});
    void stop() { m_module.reset(); }
    // Options whose every video (cached and streamed) plays on a fake player: 2 s clips that report frames.
    static ModuleRuntime::Options fakeVideoOptions();

    ModuleRuntime &module() { return *m_module; }
    Router &router();
    QString location();

    // What the module asked of the host ("receiveResult {...}"), and how often it asked to be closed.
    QStringList hostCalls;
    QList<QJsonObject> moduleEvents;
    int closeRequests = 0;

    // Every object of the window's item tree (items and the objects they hold) with this name. The pages are
    // children of the page stack as items, not as objects, so the walk follows child items.
    QList<QObject *> named(const QString &name);
    // The visible item of this name (on the top page: the pages below are hidden); null when there is none.
    QQuickItem *item(const QString &name);
    // The view model of this name on the top page.
    template<class T>
    T *viewModel(const QString &name)
    {
        for (QObject *candidate : named(name))
            if (auto *page = qobject_cast<QQuickItem *>(candidate->parent()); page && page->isVisible())
                if (T *vm = qobject_cast<T *>(candidate))
                    return vm;
        return nullptr;
    }
    // The view model of this name on the top page once it shows its data; null when it does not within `timeoutMs`.
    template<class T>
    T *viewModelWithData(const QString &name, int timeoutMs = 10000)
    {
        T *found = nullptr;
        const auto shown = [&] {
            found = viewModel<T>(name);
            return found && found->status() == ScreenViewModel::Data;
        };
        return QTest::qWaitFor(shown, timeoutMs) ? found : nullptr;
    }

    // Clicks the centre of the visible item of this name once it is laid out inside the window (a pushed page
    // slides in from the right) and drawn; false (with a warning) when it never is.
    bool tap(const QString &name);
    // Scrolls the list that holds the visible item of this name (the nearest that scrolls up and down) until the
    // item stands near its top, as a user scrolls to what lies below the fold; false when there is no such item.
    bool scrollTo(const QString &name);

private:
    std::unique_ptr<QTemporaryDir> m_dataFolder;
    std::unique_ptr<ModuleRuntime> m_module;
};

} // namespace kinu::testing
