#include "screen_readiness.h"

#include "screen_view_model.h"

#include <QMetaProperty>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace kinu {

namespace {

// An enum property's key ("Loading"), read by name: the Qt Quick types that have one (pictures, loaders) keep
// their headers private.
QByteArray enumKey(const QObject &object, const char *name)
{
    const QMetaObject *meta = object.metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    const QMetaProperty property = meta->property(index);
    return property.isEnumType() ? QByteArray(property.enumerator().valueToKey(property.read(&object).toInt())) : QByteArray();
}

// The object's type and name, as a fault names it: "QQuickImage \"cover\"".
QString describe(const QObject &object)
{
    QString text = QString::fromLatin1(object.metaObject()->className());
    if (!object.objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(object.objectName());
    return text;
}

bool isAnimation(const QObject *object)
{
    return object && object->inherits("QQuickAbstractAnimation");
}

// An animation that runs and will end: a standalone one (one in a group, a Behavior or a transition is that
// one's part).
bool isEndingAnimation(const QObject &object)
{
    return isAnimation(&object) && !isAnimation(object.parent()) && !object.parent()->inherits("QQuickBehavior")
           && !object.parent()->inherits("QQuickTransition") && object.property("running").toBool()
           && !object.property("paused").toBool() && object.property("loops").toInt() >= 0; // Animation.Infinite reads back as -1
}

// A Behavior whose property has not reached the value it is animating to.
bool isBehaviorUnderWay(const QObject &behavior, QString &what)
{
    if (!behavior.inherits("QQuickBehavior") || !behavior.property("enabled").toBool())
        return false;
    const QVariant target = behavior.property("targetValue");
    const auto property = behavior.property("targetProperty").value<QQmlProperty>();
    if (!target.isValid() || !property.isValid())
        return false;
    const QVariant now = property.read();
    if (now == target)
        return false;
    what = QStringLiteral("a Behavior on %1 of %2 (at %3, going to %4)")
               .arg(property.name(), describe(*property.object()), now.toString(), target.toString());
    return true;
}

} // namespace

ScreenReadiness::ScreenReadiness(QQuickWindow &window, QObject *parent) : QObject(parent), m_window(&window) {}

QStringList ScreenReadiness::pending()
{
    QStringList pending;
    if (!m_window)
        return pending;
    // The platform hands the window its size in an event of its own; until then the pages have none.
    if (m_window->contentItem()->size() != QSizeF(m_window->size()))
        pending << QStringLiteral("the window's content laid out at its %1 x %2").arg(m_window->width()).arg(m_window->height());
    collect(*m_window->contentItem(), true, pending);
    return pending;
}

void ScreenReadiness::collect(QQuickItem &item, bool shownAbove, QStringList &pending)
{
    const bool shown = shownAbove && item.isVisible() && item.opacity() > 0;
    const QRectF window(QPointF(0, 0), m_window->size());
    const bool inWindow = item.mapRectToScene(item.boundingRect()).intersects(window);

    // A picture hides itself while it loads (CachedImage), so it counts before its own visibility does.
    if (item.inherits("QQuickImageBase") && shownAbove && inWindow && enumKey(item, "status") == "Loading")
        pending << QStringLiteral("a picture loading: %1").arg(item.property("source").toString());
    if (shown && item.inherits("QQuickVideoOutput") && item.width() > 0 && item.property("sourceRect").toRectF().isEmpty())
        pending << QStringLiteral("a video showing no frame yet: %1").arg(describe(item));
    if (shown && item.inherits("QQuickLoader") && enumKey(item, "status") == "Loading")
        pending << QStringLiteral("a Loader loading %1").arg(item.property("source").toString());
    if (shown && inWindow && item.inherits("QQuickCanvasItem") && item.width() > 0 && item.height() > 0) {
        watchCanvas(item);
        if (m_unfollowed.contains(&item))
            pending << QStringLiteral("a Canvas whose painting cannot be followed: %1").arg(describe(item));
        else if (!m_canvasesPainted.contains(&item))
            pending << QStringLiteral("a Canvas not painted yet: %1").arg(describe(item));
    }
    // Animations, transitions and Behaviors are looked at in hidden items too: one may be about to show its item
    // (a fade from opacity 0 starts on an item that is not visible yet).
    for (QObject *child : item.children()) {
        if (qobject_cast<QQuickItem *>(child))
            continue;
        const auto *screen = qobject_cast<const ScreenViewModel *>(child);
        if (shown && screen && screen->status() == ScreenViewModel::Loading && !m_loadingAllowed.contains(screen))
            pending << QStringLiteral("a screen still loading its data: %1").arg(describe(*screen));
        collectObject(*child, pending);
    }
    for (QQuickItem *child : item.childItems())
        collect(*child, shown, pending);
}

void ScreenReadiness::collectObject(QObject &object, QStringList &pending)
{
    QString behavior;
    if (isEndingAnimation(object))
        pending << QStringLiteral("an animation running: %1 on %2").arg(describe(object), describe(*object.parent()));
    else if (object.inherits("QQuickTransition") && object.property("running").toBool())
        pending << QStringLiteral("a transition running: %1 of %2").arg(describe(object), describe(*object.parent()));
    else if (isBehaviorUnderWay(object, behavior))
        pending << behavior;
    for (QObject *child : object.children())
        if (!qobject_cast<QQuickItem *>(child))
            collectObject(*child, pending);
}

void ScreenReadiness::watchCanvas(QQuickItem &canvas)
{
    if (m_canvasesSeen.contains(&canvas))
        return;
    m_canvasesSeen.insert(&canvas);
    connect(&canvas, &QObject::destroyed, this, [this](QObject *gone) {
        m_canvasesSeen.remove(gone);
        m_canvasesPainted.remove(gone);
        m_unfollowed.remove(gone);
    });
    // Canvas's header is private: its signal and method are reached by name, and a name that is not there
    // leaves the Canvas pending for good, so the stop fails saying so rather than showing it unpainted.
    if (!connect(&canvas, SIGNAL(painted()), this, SLOT(canvasPainted()))
        || !QMetaObject::invokeMethod(&canvas, "requestPaint"))
        m_unfollowed.insert(&canvas);
}

void ScreenReadiness::canvasPainted()
{
    m_canvasesPainted.insert(sender());
}

} // namespace kinu
