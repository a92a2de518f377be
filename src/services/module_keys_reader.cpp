/*
 * Turns the host's JSON text into a ModuleKeysUpdate in two stages: the text is parsed into an
 * object, then the known keys are looked up and decoded to their types. The first failure throws,
 * so the caller gets a complete update or none. Nothing is kept between calls.
 */
#include "module_keys_reader.h"

#include "kinu_exception.h"
#include "record.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace kinu {

namespace {

// A value of the host's object: absent and null are both "not given"; anything else must have the type V.
template<class V>
std::optional<V> given(const QJsonObject &object, const char *key)
{
    return JsonCodec<std::optional<V>>::read(object.value(QLatin1String(key)), DecodeContext{kKeysMethod, QLatin1String(key)});
}

QJsonObject parseKeysObject(const QVariant &arguments)
{
    // Checked before toString(), which would convert other types: a number 5 would become the text
    // "5" and parse as JSON.
    if (arguments.typeId() != QMetaType::QString)
        throw KinuException(QStringLiteral("getResult: the argument must be a JSON text, got %1").arg(variantTypeName(arguments)));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(arguments.toString().toUtf8(), &error);
    // The offset counts bytes of the UTF-8 text, so it runs ahead of the character position after
    // any non-ASCII character.
    if (error.error != QJsonParseError::NoError)
        throw KinuException(QStringLiteral("getResult: the argument is not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    // An array such as [] is valid JSON, and object() would turn it into an empty object, as if no
    // key had been given.
    if (!document.isObject())
        throw KinuException(QStringLiteral("getResult: the argument must be a JSON object"));
    return document.object();
}

} // namespace

ModuleKeysUpdate readModuleKeys(const QVariant &arguments)
{
    const QJsonObject keys = parseKeysObject(arguments);
    // Without "theme" both maps return to empty, so every colour and style goes back to its default.
    std::optional<QJsonObject> textStyles = QJsonObject();
    std::optional<QJsonObject> colors = QJsonObject();
    // A theme without one of the two maps yields nullopt for that map, while no theme at all
    // yields empty objects; the update carries the difference on.
    if (const auto theme = given<QJsonObject>(keys, "theme")) {
        const DecodeContext themeCtx{kKeysMethod, QStringLiteral("theme.text_styles")};
        textStyles = JsonCodec<std::optional<QJsonObject>>::read(theme->value(QLatin1String("text_styles")), themeCtx);
        colors = JsonCodec<std::optional<QJsonObject>>::read(theme->value(QLatin1String("colors")),
                                                             DecodeContext{kKeysMethod, QStringLiteral("theme.colors")});
    }
    ModuleKeysUpdate update;
    // For these three texts, absent, null and "" all end up as the empty string.
    update.apiKey = given<QString>(keys, "apiKey").value_or(QString());
    update.userId = given<QString>(keys, "userId").value_or(QString());
    update.userToken = given<QString>(keys, "userToken").value_or(QString());
    // From here to "events" an absent key stays nullopt, so it remains distinct from a given 0, ""
    // or false.
    update.assessmentId = given<qint64>(keys, "assessmentId");
    update.primaryColor = given<QString>(keys, "primaryColor");
    update.fontFamily = given<QString>(keys, "fontFamily");
    update.startingPage = given<QString>(keys, "startingPage");
    update.apiBaseUrl = given<QString>(keys, "apiBaseUrl");
    update.isAppBarTransparent = given<bool>(keys, "isAppBarTransparent");
    update.events = given<bool>(keys, "events");
    update.workoutCategories = given<QList<QJsonObject>>(keys, "workout_categories").value_or(QList<QJsonObject>{});
    update.colorTheme = std::move(colors);
    update.textTheme = std::move(textStyles);
    return update;
}

} // namespace kinu
