// A host application that embeds the movement-health module: it shows the module, sends it the keys, prints the
// events the module tells as the user goes and the usage counters it hands back when the user leaves, and closes
// the module when asked to.
//
//     kinu_host KEYS_JSON [--leave | --play WORKOUT] [--user-token-secret FILE]
//
// KEYS_JSON is the keys as a JSON text ({"apiKey": ..., "userId": ..., "apiBaseUrl": ..., "startingPage": ...}).
// --user-token-secret adds a user token to the keys, minted here with the secret in FILE the way the host's own
// server mints it for its signed-in user (a real host app never holds the secret: it asks its server for the
// token and passes it on). A backend started with the same --user-token-secret then serves this user's data.
// --leave presses the module's close control for the user once the module shows, the way a screen reader does,
// so that a run without anyone at the screen goes the whole way round: keys in, counters out, close.
// --play WORKOUT does the same through a whole pre-made workout (start the module on "minis"): it presses the
// workout of that name, "GET STARTED", "Next" at every step until the workout is complete, then "Close".
//
// Standard output gets one line per happening: "keys accepted" or "keys refused: MESSAGE", "event JSON" for each
// live event ("moduleEvent"), "counters JSON", "closed".

#include <kinu/kinu_module.h>

#include <jwt.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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

// What the host's server does for its signed-in user: a JSON Web Token signed with HMAC-SHA256 ("HS256") whose
// subject is the user's id and which expires `lifetime` seconds from now. Any JWT library does; this is libjwt.
QString mintUserToken(const QByteArray &secret, const QString &userId, qint64 lifetime)
{
    jwt_t *jwt = nullptr;
    if (jwt_new(&jwt) != 0)
        return {};
    jwt_add_grant(jwt, "sub", userId.toUtf8().constData());
    jwt_add_grant_int(jwt, "exp", long(QDateTime::currentSecsSinceEpoch() + lifetime));
    jwt_set_alg(jwt, JWT_ALG_HS256, reinterpret_cast<const unsigned char *>(secret.constData()), int(secret.size()));
    char *encoded = jwt_encode_str(jwt);
    const QString token = QString::fromLatin1(encoded ? encoded : "");
    std::free(encoded);
    jwt_free(jwt);
    return token;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: kinu_host KEYS_JSON [--leave | --play WORKOUT] [--user-token-secret FILE]\n");
        return 2;
    }
    QString keys = arguments.at(1);
    const bool leave = arguments.contains(QStringLiteral("--leave"));
    const qsizetype playAt = arguments.indexOf(QStringLiteral("--play"));
    const QString workout = playAt > 0 ? arguments.value(playAt + 1) : QString();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--user-token-secret")); at > 0) {
        QFile file(arguments.value(at + 1));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kinu_host: cannot read the user token secret\n");
            return 2;
        }
        const QByteArray secret = file.readAll().trimmed();
        QJsonObject object = QJsonDocument::fromJson(keys.toUtf8()).object();
        const QString userId = object.value(QStringLiteral("userId")).toString();
        const qint64 lifetime = 15 * 60; // short-lived: the host asks for a fresh one and sends the keys again
        object.insert(QStringLiteral("userToken"), mintUserToken(secret, userId, lifetime));
        keys = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        say(QStringLiteral("user token minted for %1, valid %2 s").arg(userId).arg(lifetime));
    }

    kinu::KinuModule module;

    // What the module tells the host: "moduleEvent" one live event as a JSON text, as it happens (a real host writes
    // a completed workout to the phone's health store here, or refreshes its own screens); "receiveResult" the usage
    // counters as a JSON text, when the user leaves.
    module.channel().setHostHandler([](const QString &method, const QVariant &arguments, kinu::ReplyCallback reply) {
        if (method == QLatin1String("moduleEvent"))
            say(QStringLiteral("event ") + arguments.toString());
        else if (method == QLatin1String("receiveResult"))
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

    if (leave || !workout.isEmpty()) {
        // The buttons to press in turn, each once it shows; "Next" as long as it shows, then "Close".
        QStringList presses;
        if (!workout.isEmpty())
            presses << workout << QStringLiteral("GET STARTED") << QStringLiteral("Next");
        presses << QStringLiteral("Close");
        // Looks for the next button after every frame.
        QObject::connect(module.window(), &QQuickWindow::frameSwapped, &app, [&module, presses]() mutable {
            QQuickItem *screen = module.window()->contentItem();
            if (presses.isEmpty())
                return;
            if (presses.first() == QLatin1String("Next") && !visibleButton(screen, presses.first()) && visibleButton(screen, presses.at(1)))
                presses.removeFirst(); // the workout is complete
            if (QAccessibleInterface *button = visibleButton(screen, presses.first())) {
                if (presses.first() != QLatin1String("Next"))
                    presses.removeFirst();
                button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        }, Qt::QueuedConnection);
        // A module that never shows the next control must not keep a headless run waiting.
        QTimer::singleShot(120000, &app, [] {
            std::fprintf(stderr, "kinu_host: the module never showed the control to press\n");
            QCoreApplication::exit(1);
        });
    }
    return app.exec();
}
