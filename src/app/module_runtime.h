#pragma once

// The running module: its container, app root, QML engine and window. Hosts embed it through the public
// KinuModule (include/kinu/kinu_module.h), which keeps all of this out of their sight; the module's own tools and
// tests use it directly, to override holders, run on a virtual clock and reach the container and the router.

#include "container.h"
#include "method_channel.h"

#include <QObject>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace kinu {

class AppController;

class ModuleRuntime : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::vector<Override> overrides; // the video player service; fakes in tests
        std::unique_ptr<Clock> clock;    // the real clock when empty
    };

    explicit ModuleRuntime(Options options = {}, QObject *parent = nullptr);
    ~ModuleRuntime() override;

    // The host's side of the channel. The module's handler is installed when the module is made, before any frame.
    MethodChannel &channel();
    Container &container() { return *m_container; }
    AppController &app() { return *m_app; }

    // The phone the screens are drawn for unless a host says otherwise.
    static constexpr QSize kDefaultWindowSize{390, 844};

    // Shows the module: the app root in a portrait window of `size` (device-independent pixels). Does nothing the
    // second time.
    void start(QSize size = kDefaultWindowSize);
    QQuickWindow *window() const;
    QQmlEngine *engine() const { return m_engine.get(); }

    // Milliseconds since the process started.
    static qint64 uptimeMs();

signals:
    void firstFrame(qint64 msSinceProcessStart);
    // The steps of start(), as they end, for start-up traces: "engine" (QML engine and image providers made),
    // "root-compiled" (Main.qml loaded), "fonts" (the default weights registered), "page-created" (the window and
    // the start page's objects made).
    void startStepDone(const QString &step, qint64 msSinceProcessStart);

private:
    // Loads the bundled font's other weights once the host's text styles name one of them.
    void followHostFontWeights();

    std::unique_ptr<Container> m_container;
    std::unique_ptr<AppController> m_app;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    bool m_firstFrameSeen = false;
    Subscription m_fontWeights;
};

} // namespace kinu
