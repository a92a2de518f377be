/*
 * Derives the start location from the host's keys, checking for missing credentials before looking
 * up the start page.
 */
#include "routes.h"

namespace kinu {

QString getRoute(const RouteTable &table, const QString &startingPage, std::optional<qint64> assessmentId,
                 const QString &apiKey, const QString &userId)
{
    if (apiKey.isEmpty() || userId.isEmpty())
        return kEmptyKeysLocation;
    const RouteDefinition *start = table.forStartingPage(startingPage);
    if (!start)
        return kRootLocation;
    QHash<QString, QString> values;
    // With id 12, ":assessmentId" becomes "12"; a parameter of any other name becomes "null".
    if (assessmentId)
        values.insert(QStringLiteral("assessmentId"), QString::number(*assessmentId));
    return fillPath(start->path, values);
}

} // namespace kinu
