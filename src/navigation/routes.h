#pragma once

#include "route_table.h"

#include <QString>

#include <optional>

namespace kinu {

// The locations the module shell owns; every other route belongs to a feature.
inline const QString kRootLocation = QStringLiteral("/");
inline const QString kEmptyKeysLocation = QStringLiteral("/empty-keys");

// The start route for the host's keys: "/empty-keys" without an API key or user id; else the route that
// `startingPage` names in `table`, its parameters filled from the keys ("null" for an id the host left out);
// else "/".
QString getRoute(const RouteTable &table, const QString &startingPage, std::optional<qint64> assessmentId,
                 const QString &apiKey, const QString &userId);

// The page shown for a location no route matches.
inline const QString kNotFoundPageUrl = QStringLiteral("qrc:/Kinu/CommonWidgets/NotFoundPage.qml");

} // namespace kinu
