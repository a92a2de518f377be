/*
 * Stores the route definitions and converts between patterns and locations. Matching splits both
 * at '/' and compares them segment by segment, taking the first route that fits; fillPath goes the
 * other way and puts values into a pattern. Both use isParameter, so they agree on what a
 * parameter is.
 */
#include "route_table.h"

#include "kinu_exception.h"

#include <QRegularExpression>

namespace kinu {

namespace {

bool isParameter(QStringView segment)
{
    return segment.startsWith(QLatin1Char(':')) && segment.size() > 1;
}

// A whole decimal integer that fits 64 bits ("-12", "12"; not "+12", "1e3", " 12" or "007x").
std::optional<qint64> parseId(const QString &segment)
{
    // The pattern is needed because toLongLong alone also accepts a leading '+' and surrounding
    // spaces.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+$"));
    if (!decimal.match(segment).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = segment.toLongLong(&ok, 10);
    // Digits alone can still overflow: 9223372036854775808 passes the pattern, but ok is false and
    // the segment does not match.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<RouteParams> matchPattern(const QString &pattern, const QString &location)
{
    // The leading '/' gives an empty first segment on both sides. "/a/:id" and "/a/12" each split
    // into three and give id = 12, while "/a/12/" has four segments and does not match.
    const QStringList want = pattern.split(QLatin1Char('/'));
    const QStringList got = location.split(QLatin1Char('/'));
    if (want.size() != got.size())
        return std::nullopt;
    RouteParams params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (!isParameter(want[i])) {
            if (want[i] != got[i])
                return std::nullopt;
            continue;
        }
        const auto id = parseId(got[i]);
        if (!id)
            return std::nullopt;
        params.insert(want[i].mid(1), *id);
    }
    return params;
}

} // namespace

// All checks run before the append, so a throw leaves the table as it was. Paths are compared as
// text: "/a/:x" and "/a/:y" can both be added, and match() then picks the earlier.
void RouteTable::add(RouteDefinition route)
{
    if (!route.path.startsWith(QLatin1Char('/')))
        throw KinuException(QStringLiteral("route \"%1\": the path must start with '/': %2").arg(route.name, route.path));
    for (const RouteDefinition &known : m_routes) {
        if (known.path == route.path || known.name == route.name)
            throw KinuException(QStringLiteral("route \"%1\" (%2) is declared twice").arg(route.name, route.path));
        if (!route.startingPage.isEmpty() && known.startingPage == route.startingPage)
            throw KinuException(QStringLiteral("start page \"%1\" is declared twice").arg(route.startingPage));
    }
    m_routes.append(std::move(route));
}

std::optional<RouteMatch> RouteTable::match(const QString &location) const
{
    for (const RouteDefinition &route : m_routes) {
        if (auto params = matchPattern(route.path, location))
            return RouteMatch{route, std::move(*params)};
    }
    return std::nullopt;
}

// The pointer leads into the table's own list, so a later add() may invalidate it.
const RouteDefinition *RouteTable::forStartingPage(const QString &startingPage) const
{
    for (const RouteDefinition &route : m_routes)
        if (!route.startingPage.isEmpty() && route.startingPage == startingPage)
            return &route;
    return nullptr;
}

QString fillPath(const QString &pattern, const QHash<QString, QString> &values)
{
    QStringList segments = pattern.split(QLatin1Char('/'));
    for (QString &segment : segments) {
        // "null" is no decimal integer, so a location filled with it fails the parameter it stands
        // for when matched.
        if (isParameter(segment))
            segment = values.value(segment.mid(1), QStringLiteral("null"));
    }
    return segments.join(QLatin1Char('/'));
}

} // namespace kinu
