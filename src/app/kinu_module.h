#pragma once

// The module as a C++ host embeds it.
//
//     kinu::KinuModule module;
//     module.channel().setHostHandler([](const QString &method, const QVariant &args, kinu::ReplyCallback reply) {
//         // "receiveResult": args is the usage counters as JSON text
//         reply(kinu::MethodReply::success());
//     });
//     QObject::connect(&module.channel(), &kinu::MethodChannel::closeRequested, [] { /* close the module's screen */ });
//     module.start();
//     module.channel().callModule("getResult", keysJsonText, [](const kinu::MethodReply &r) { /* r.ok, r.errorMessage */ });

#include "container.h"
#include "method_channel.h"

#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace kinu {

class AppController;

class KinuModule : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::vector<Override> overrides; // the video player service; fakes in tests
        std::unique_ptr<Clock> clock;    // the real clock when empty
    };

    explicit KinuModule(Options options = {}, QObject *parent = nullptr);
    ~KinuModule() override;

    // The host's side of the channel. The module's handler is installed when the module is made, before any frame.
    MethodChannel &channel();
    Container &container() { return *m_container; }
    AppController &app() { return *m_app; }

    // Shows the module: the app root in a 390 x 844 portrait window.
    void start();
    QQuickWindow *window() const;
    QQmlEngine *engine() const { return m_engine.get(); }

    // Milliseconds since the process started.
    static qint64 uptimeMs();

signals:
    void firstFrame(qint64 msSinceProcessStart);

private:
    std::unique_ptr<Container> m_container;
    std::unique_ptr<AppController> m_app;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    bool m_firstFrameSeen = false;
};

} // namespace kinu
