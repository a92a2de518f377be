#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kinu {

// One "getResult" as the keys holder takes it: apiKey, userId, userToken and workoutCategories replace the held
// values (empty when the host left them out: a token belongs to its user only); every optional field replaces its
// value only when given.
struct ModuleKeysUpdate {
    QString apiKey = {};
    QString userId = {};
    QString userToken = {};
    std::optional<QList<QJsonObject>> workoutCategories = {};
    std::optional<QString> apiBaseUrl = {};
    std::optional<qint64> assessmentId = {};
    std::optional<QJsonObject> colorTheme = {};
    std::optional<QString> fontFamily = {};
    std::optional<bool> isAppBarTransparent = {};
    std::optional<QString> primaryColor = {};
    std::optional<QString> startingPage = {};
    std::optional<QJsonObject> textTheme = {};
    std::optional<bool> events = {};
};

} // namespace kinu
