#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace kinu {

// One entry of the route table: the path pattern, the route's name and the QML page that shows it
// (empty until the page exists; such routes show the not-found page).
struct RouteDefinition {
    QString path;
    QString name;
    QString pageUrl;
};

// The fourteen routes, in order.
const QList<RouteDefinition> &routeTable();

// The route a location matches, with its path parameters ("assessmentId" as an int).
struct RouteMatch {
    RouteDefinition route;
    QVariantMap params;
};
std::optional<RouteMatch> matchRoute(const QString &location);

// The preview path of one assessment, or the route's pattern when no id is given.
QString assessmentPath(std::optional<int> assessmentId = std::nullopt);
// Like assessmentPath, but "null" stands where the missing id would be (the start route of "assessment" without id).
QString assessmentStartPath(std::optional<int> assessmentId);

// The start route for the host's keys.
QString getRoute(const QString &startingPage, std::optional<int> assessmentId, const QString &apiKey, const QString &userId);

// The page shown for a location no route matches.
inline const QString kNotFoundPageUrl = QStringLiteral("qrc:/Kinu/CommonWidgets/NotFoundPage.qml");

} // namespace kinu
