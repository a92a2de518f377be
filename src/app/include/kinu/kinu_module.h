#ifndef KINU_KINU_MODULE_H
#define KINU_KINU_MODULE_H

// The movement-health module, for a C++ host that embeds it (find_package(KinuModule), Kinu::Module).
//
//     kinu::KinuModule module;
//     module.channel().setHostHandler([](const QString &method, const QVariant &arguments, kinu::ReplyCallback reply) {
//         // "receiveResult": arguments is the usage counters as a JSON text;
//         // "moduleEvent": one live event as a JSON text, {"type": ..., "schema": 1, "at": ..., ...} (method_channel.h)
//         reply(kinu::MethodReply::success());
//     });
//     QObject::connect(&module.channel(), &kinu::MethodChannel::closeRequested, [&] { /* close the module's screen */ });
//     module.start();
//     module.channel().callModule("getResult", keysJsonText, [](const kinu::MethodReply &r) { /* r.ok, r.errorMessage */ });
//
// A QGuiApplication must exist before the module is made. examples/host is a whole host.

#include "method_channel.h"

#include <QObject>
#include <QSize>

#include <memory>

class QQuickWindow;

namespace kinu {

class ModuleRuntime;

class KinuModule : public QObject {
    Q_OBJECT
public:
    explicit KinuModule(QObject *parent = nullptr);
    ~KinuModule() override;

    // The host's side of the channel ("getResult" in; "receiveResult", "moduleEvent" and the close request out). The module's
    // handler is installed when the module is made, so a "getResult" sent before start() is handled.
    MethodChannel &channel();

    // Shows the module in a portrait window of `size` in device-independent pixels: the host's screen, or the
    // part of it the module may fill. Every screen lays itself out from 320 x 568 up to a tablet. Does nothing the
    // second time.
    void start(QSize size = QSize(390, 844));
    // The module's window once started; null before.
    QQuickWindow *window() const;

signals:
    // The first frame is on screen, this many milliseconds after the process started.
    void firstFrame(qint64 msSinceProcessStart);

private:
    std::unique_ptr<ModuleRuntime> m_runtime;
};

} // namespace kinu

#endif // KINU_KINU_MODULE_H
