#include "module_driver.h"

#include "app_controller.h"
#include "fake_video_player.h"
#include "fake_video_player_service.h"
#include "router.h"
#include "session_progress_store.h"
#include "slider_video_player.h"

#include <QJsonDocument>
#include <algorithm>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace kinu::testing {

void ModuleDriver::start(const QJsonObject &keys, ModuleRuntime::Options options)
{
    m_module.reset();
    hostCalls.clear();
    moduleEvents.clear();
    closeRequests = 0;
    // Each module keeps an unfinished workout session in a folder of its own, so no test meets another's (or an
    // earlier run's); a test that takes one up in a new module passes its own store (the first override wins).
    m_dataFolder = std::make_unique<QTemporaryDir>();
    options.overrides.push_back(Override::value<std::shared_ptr<SessionProgressStore>>(
        sessionProgressStoreProvider, std::make_shared<SessionProgressStore>(m_dataFolder->path())));
    m_module = std::make_unique<ModuleRuntime>(std::move(options));
    m_module->channel().setHostHandler([this](const QString &method, const QVariant &args, ReplyCallback reply) {
        if (method == QLatin1String("moduleEvent"))
            moduleEvents << QJsonDocument::fromJson(args.toString().toUtf8()).object();
        else
            hostCalls << method + QLatin1Char(' ') + args.toString();
        reply(MethodReply::success());
    });
    QObject::connect(&m_module->channel(), &MethodChannel::closeRequested, m_module.get(), [this] { ++closeRequests; });
    m_module->start();
    m_module->channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys).toJson()));
}

ModuleRuntime::Options ModuleDriver::fakeVideoOptions()
{
    ModuleRuntime::Options options;
    options.overrides.push_back(overrideWith(std::make_shared<FakeVideoPlayerService>()));
    options.overrides.push_back(streamingVideoPlayersFrom([](const QUrl &source) -> std::shared_ptr<VideoPlayer> {
        return makeVideoPlayer<FakeVideoPlayer>(source);
    }));
    return options;
}

Router &ModuleDriver::router()
{
    return *qobject_cast<Router *>(m_module->app().router());
}

QString ModuleDriver::location()
{
    return m_module->app().currentLocation();
}

QList<QObject *> ModuleDriver::named(const QString &name)
{
    QList<QObject *> found;
    QList<QQuickItem *> pending{m_module->window()->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeFirst();
        if (next->objectName() == name)
            found << next;
        for (QObject *child : next->children())
            if (!qobject_cast<QQuickItem *>(child) && child->objectName() == name)
                found << child;
        pending << next->childItems();
    }
    return found;
}

QQuickItem *ModuleDriver::item(const QString &name)
{
    for (QObject *candidate : named(name))
        if (auto *visible = qobject_cast<QQuickItem *>(candidate); visible && visible->isVisible())
            return visible;
    return nullptr;
}

namespace {

// Whether a scene point shows through every clipping item above `item` (an opening tile reveals its body by
// growing a clip: until then a button inside is laid out but hidden).
bool showsThroughClips(const QQuickItem *item, const QPointF &scenePoint)
{
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem())
        if (above->clip() && !above->contains(above->mapFromScene(scenePoint)))
            return false;
    return true;
}

} // namespace

bool ModuleDriver::tap(const QString &name)
{
    QPointF centre;
    const auto ready = [&] {
        QQuickItem *target = item(name);
        if (!target || target->width() <= 0 || target->height() <= 0)
            return false;
        centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        return QRectF(QPointF(0, 0), m_module->window()->size()).contains(centre) && showsThroughClips(target, centre);
    };
    if (!QTest::qWaitFor(ready, 10000)) {
        qWarning().noquote() << "no item to tap:" << name;
        return false;
    }
    // Positioners and sliding pages settle when a frame is prepared: tap the item where it stays from one drawn
    // frame to the next.
    QSignalSpy drawn(m_module->window(), &QQuickWindow::frameSwapped);
    QPointF before(-1, -1);
    for (int frame = 0; frame < 200; ++frame) {
        m_module->window()->update();
        if (!drawn.wait(5000)) {
            qWarning().noquote() << "no frame drawn with" << name;
            return false;
        }
        if (ready() && centre == before)
            break;
        before = ready() ? centre : QPointF(-1, -1);
    }
    if (!ready() || centre != before) {
        qWarning().noquote() << "the item never stood still:" << name;
        return false;
    }
    QTest::mouseClick(m_module->window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

bool ModuleDriver::scrollTo(const QString &name)
{
    QQuickItem *target = nullptr;
    if (!QTest::qWaitFor([&] { return (target = item(name)) != nullptr; }, 10000))
        return false;
    // What opens or slides above it moves it: scroll once it stands where it ends up.
    QSignalSpy drawn(m_module->window(), &QQuickWindow::frameSwapped);
    QPointF before(-1, -1);
    for (int frame = 0; frame < 200; ++frame) {
        m_module->window()->update();
        if (!drawn.wait(5000))
            break;
        const QPointF now = target->mapToScene(QPointF(0, 0));
        if (now == before)
            break;
        before = now;
    }
    // The nearest list that scrolls up and down (a row that scrolls sideways is passed by).
    QQuickItem *list = target->parentItem();
    while (list && !(list->inherits("QQuickFlickable") && list->property("contentHeight").toReal() > list->height()))
        list = list->parentItem();
    if (!list)
        return true; // nothing around it scrolls: it shows as it is

    const auto *content = list->property("contentItem").value<QQuickItem *>();
    const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
    const qreal lowest = std::max<qreal>(0, list->property("contentHeight").toReal() - list->height());
    list->setProperty("contentY", std::clamp<qreal>(top - 100, 0, lowest));
    return true;
}

} // namespace kinu::testing
