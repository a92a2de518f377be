#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kinu {

// One route: its path pattern, name and the QML page that shows it. A pattern segment that starts with ':' is a
// parameter; it matches a whole decimal integer of 64 bits and nothing else. `startingPage`, when set, is the
// host's `startingPage` value that opens the module on this route.
struct RouteDefinition {
    QString path;
    QString name;
    QString pageUrl;
    QString startingPage;
};

// The path parameters of a location, by name ("assessmentId" -> 12).
using RouteParams = QHash<QString, qint64>;

struct RouteMatch {
    RouteDefinition route;
    RouteParams params;
};

// The routes the module knows. Features add theirs when the module is put together; navigation itself knows
// none of them.
class RouteTable {
public:
    // Throws when the path or the name is taken already, or the path does not start with '/'.
    void add(RouteDefinition route);

    const QList<RouteDefinition> &routes() const { return m_routes; }
    // The first route (in the order they were added) that matches the whole location.
    std::optional<RouteMatch> match(const QString &location) const;
    // The route the host's `startingPage` names, if any (compared exactly).
    const RouteDefinition *forStartingPage(const QString &startingPage) const;

private:
    QList<RouteDefinition> m_routes;
};

// The pattern with each ":name" segment replaced by the value given for it, or by "null" when none is given.
QString fillPath(const QString &pattern, const QHash<QString, QString> &values);

} // namespace kinu
