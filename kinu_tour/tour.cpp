#include "tour.h"

#include "app_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace kinu {

// Accepts connections and keeps them open without a word, so requests never finish.
class StalledServer : public QTcpServer {
public:
    StalledServer() { listen(QHostAddress::LocalHost, 0); }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
    }
};

Tour::Tour(Options options) : m_options(std::move(options)) {}
Tour::~Tour() = default;

QList<Tour::Stop> Tour::stops()
{
    const auto startOn = [](const QString &page, const QString &location) {
        return [page, location](Tour &t) {
            t.sendKeys({{"startingPage", page}});
            return t.waitForLocation(location);
        };
    };
    return {
        {QStringLiteral("empty-keys"), [](Tour &t) { return t.waitForLocation(QStringLiteral("/empty-keys")); }},
        {QStringLiteral("directory"), startOn(QStringLiteral("directory"), QStringLiteral("/"))},
        {QStringLiteral("movement-health-dashboard"),
         startOn(QStringLiteral("movement-health-dashboard"), QStringLiteral("/movement-health-dashboard"))},
        {QStringLiteral("page-not-found"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessment"}}); // no assessment id: no route matches
             return t.waitForLocation(QStringLiteral("/assessment/null"));
         }},
    };
}

int Tour::run()
{
    m_options.out.mkpath(QStringLiteral("."));
    int failures = 0;
    for (const Stop &stop : stops()) {
        m_module = std::make_unique<KinuModule>();
        m_module->start();
        settle(300);
        const bool reached = stop.go(*this);
        settle(1200);
        if (!reached || !shoot(stop.name)) {
            std::fprintf(stderr, "tour: %s could not be taken (at %s)\n", qPrintable(stop.name),
                         qPrintable(m_module->app().currentLocation()));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(m_options.out.filePath(stop.name + QStringLiteral(".png"))));
        }
        m_module.reset();
    }
    return failures;
}

void Tour::sendKeys(const QJsonObject &changes)
{
    QJsonObject keys{{"apiKey", m_options.apiKey}, {"userId", "tour-user"}, {"apiBaseUrl", m_options.backendUrl}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        keys.insert(it.key(), it.value());
    m_module->channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)),
                                   [](const MethodReply &reply) {
                                       if (!reply.ok)
                                           std::fprintf(stderr, "tour: keys refused: %s\n", qPrintable(reply.errorMessage));
                                   });
}

QString Tour::stalledBackendUrl()
{
    if (!m_stalled)
        m_stalled = std::make_unique<StalledServer>();
    return QStringLiteral("http://127.0.0.1:%1").arg(m_stalled->serverPort());
}

void Tour::push(const QString &location)
{
    if (auto *router = qobject_cast<Router *>(m_module->app().router()))
        router->push(location);
}

bool Tour::waitForLocation(const QString &location)
{
    QElapsedTimer waited;
    waited.start();
    while (m_module->app().currentLocation() != location) {
        if (waited.elapsed() > 10000)
            return false;
        settle(50);
    }
    return true;
}

void Tour::settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Tour::shoot(const QString &name)
{
    QQuickWindow *window = m_module->window();
    if (!window)
        return false;
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(m_options.out.filePath(name + QStringLiteral(".png")));
}

} // namespace kinu
