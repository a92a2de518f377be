// A host application that embeds the movement-health module: it shows the module, sends it the keys, prints the
// usage counters the module hands back when the user leaves, and closes the module when asked to.
//
//     kinu_host KEYS_JSON [--leave]
//
// KEYS_JSON is the keys as a JSON text ({"apiKey": ..., "userId": ..., "apiBaseUrl": ..., "startingPage": ...}).
// --leave presses the module's close control for the user once the module shows, the way a screen reader does,
// so that a run without anyone at the screen goes the whole way round: keys in, counters out, close.
//
// Standard output gets one line per event: "keys accepted" or "keys refused: MESSAGE", "counters JSON", "closed".

#include <kinu/kinu_module.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The visible button that a screen reader announces as `name`, anywhere below `item`.
QAccessibleInterface *visibleButton(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return nullptr;
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        accessible && accessible->role() == QAccessible::Button && accessible->text(QAccessible::Name) == name && accessible->actionInterface())
        return accessible;
    for (QQuickItem *child : item->childItems())
        if (QAccessibleInterface *found = visibleButton(child, name))
            return found;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: kinu_host KEYS_JSON [--leave]\n");
        return 2;
    }
    const QString keys = arguments.at(1);
    const bool leave = arguments.contains(QStringLiteral("--leave"));

    kinu::KinuModule module;

    // What the module asks of the host: "receiveResult" carries the usage counters as a JSON text.
    module.channel().setHostHandler([](const QString &method, const QVariant &arguments, kinu::ReplyCallback reply) {
        if (method == QLatin1String("receiveResult"))
            say(QStringLiteral("counters ") + arguments.toString());
        reply(kinu::MethodReply::success());
    });
    // The user left the module: take its screen away. The module is not destroyed from inside its own signal.
    QObject::connect(&module.channel(), &kinu::MethodChannel::closeRequested, &app, [&module] {
        module.window()->close();
        say(QStringLiteral("closed"));
        QCoreApplication::quit();
    }, Qt::QueuedConnection);

    module.start();
    module.channel().callModule(QStringLiteral("getResult"), keys, [](const kinu::MethodReply &reply) {
        say(reply.ok ? QStringLiteral("keys accepted") : QStringLiteral("keys refused: ") + reply.errorMessage);
    });

    if (leave) {
        // Looks for the close control after every frame until the start page shows it.
        QObject::connect(module.window(), &QQuickWindow::frameSwapped, &app, [&module] {
            static bool pressed = false;
            if (pressed)
                return;
            if (QAccessibleInterface *close = visibleButton(module.window()->contentItem(), QStringLiteral("Close"))) {
                pressed = true;
                close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        }, Qt::QueuedConnection);
        // A module that never shows its close control must not keep a headless run waiting.
        QTimer::singleShot(60000, &app, [] {
            std::fprintf(stderr, "kinu_host: the close control never showed\n");
            QCoreApplication::exit(1);
        });
    }
    return app.exec();
}
