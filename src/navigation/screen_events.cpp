/*
 * Turns changes of the router's stack into events for the host. reportScreens sends the opening
 * pair at once, then compares the top page's key with the last one reported on each stackChanged.
 * screenFields looks up the path and id for both.
 */
#include "screen_events.h"

#include "module_events.h"
#include "router.h"

namespace kinu {

QJsonObject screenFields(const RouteTable &routes, const QString &location)
{
    QJsonObject fields{{QStringLiteral("path"), QString()}};
    if (const auto match = routes.match(location)) {
        fields.insert(QStringLiteral("path"), match->route.path);
        if (!match->params.isEmpty())
            fields.insert(QStringLiteral("id"), QJsonValue(match->params.cbegin().value()));
    }
    return fields;
}

void reportScreens(Router &router, const RouteTable &routes, const QString &startingPage, std::shared_ptr<ModuleEvents> events)
{
    QJsonObject opened = screenFields(routes, router.currentLocation());
    opened.insert(QStringLiteral("startingPage"), startingPage);
    events->send(QStringLiteral("moduleOpened"), opened);
    events->send(QStringLiteral("screenShown"), screenFields(routes, router.currentLocation()));
    auto shownKey = std::make_shared<quint64>(router.pages().last().key);
    // The router is the context, so the connection ends with it. The table is held by reference
    // and must live as long; the router made in routeProvider shares its ownership.
    QObject::connect(&router, &Router::stackChanged, &router, [&router, &routes, events, shownKey] {
        const Page &top = router.pages().last();
        if (top.key == *shownKey)
            return;
        *shownKey = top.key;
        events->send(QStringLiteral("screenShown"), screenFields(routes, top.location));
    });
}

} // namespace kinu
