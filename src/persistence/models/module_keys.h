#pragma once

#include "record.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace kinu {

// The host's keys and settings, as delivered by "getResult".
struct ModuleKeys {
    QString apiKey;
    QString userId;
    // The host's server's token for this user (a JWT the backend checks), sent with every request; empty when the
    // host sends none. A secret: never logged, shown or written anywhere.
    QString userToken;
    std::optional<qint64> assessmentId;
    bool isAppBarTransparent = false;
    QString fontFamily = QStringLiteral("Montserrat");
    QString primaryColor = QStringLiteral("#3E66B9");
    QString startingPage = QStringLiteral("directory");
    QString apiBaseUrl;
    std::optional<QJsonObject> textTheme;
    std::optional<QJsonObject> colorTheme;
    std::optional<QList<QJsonObject>> workoutCategories;
    // Whether the module tells the host what the user does as it happens ("moduleEvent"); a host turns it off
    // with "events": false.
    bool events = true;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(
            withDefault("apiKey", "apiKey", &ModuleKeys::apiKey, QString()),
            withDefault("userId", "userId", &ModuleKeys::userId, QString()),
            withDefault("userToken", "userToken", &ModuleKeys::userToken, QString()),
            optional("assessmentId", "assessmentId", &ModuleKeys::assessmentId),
            withDefault("isAppBarTransparent", "isAppBarTransparent", &ModuleKeys::isAppBarTransparent, false),
            withDefault("fontFamily", "fontFamily", &ModuleKeys::fontFamily, QStringLiteral("Montserrat")),
            withDefault("primaryColor", "primaryColor", &ModuleKeys::primaryColor, QStringLiteral("#3E66B9")),
            withDefault("startingPage", "startingPage", &ModuleKeys::startingPage, QStringLiteral("directory")),
            withDefault("apiBaseUrl", "apiBaseUrl", &ModuleKeys::apiBaseUrl, QString()),
            optional("textTheme", "text_styles", &ModuleKeys::textTheme),
            optional("colorTheme", "colors", &ModuleKeys::colorTheme),
            optional("workoutCategories", "workout_categories", &ModuleKeys::workoutCategories),
            withDefault("events", "events", &ModuleKeys::events, true));
        return f;
    }
    KINU_RECORD(ModuleKeys)
};

} // namespace kinu
