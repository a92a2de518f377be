#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace kinu {

class ModuleEvents;
class Router;
class RouteTable;

// Where a location leads, as the host hears it: {"path": the route's pattern ("/assessment/:assessmentId"),
// "id": the path's id when it has one}. A location no route matches has an empty path.
QJsonObject screenFields(const RouteTable &routes, const QString &location);

// Tells the host that `router` opens the module on its start page ("moduleOpened", with the host's
// `startingPage`), then of every page that comes on top ("screenShown"), for as long as the router lives.
void reportScreens(Router &router, const RouteTable &routes, const QString &startingPage, std::shared_ptr<ModuleEvents> events);

} // namespace kinu
