#include "method_channel_service.h"

#include "logging.h"
#include "module_keys_manager.h"
#include "record.h"
#include "usage_data_manager.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace kinu {

namespace {

const char *const kCallName = "getResult";

// A value of the host's object: absent and null are both "not given"; anything else must have the type V.
template<class V>
std::optional<V> given(const QJsonObject &object, const char *key)
{
    return JsonCodec<std::optional<V>>::read(object.value(QLatin1String(key)), DecodeContext{kCallName, QLatin1String(key)});
}

QJsonObject parseKeysObject(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QString)
        throw KinuException(QStringLiteral("getResult: the argument must be a JSON text, got %1")
                                .arg(QLatin1String(arguments.isValid() ? arguments.typeName() : "nothing")));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(arguments.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw KinuException(QStringLiteral("getResult: the argument is not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        throw KinuException(QStringLiteral("getResult: the argument must be a JSON object"));
    return document.object();
}

void applyKeys(Container &container, const QJsonObject &keys)
{
    // Without "theme" both maps return to empty, so every colour and style goes back to its default.
    std::optional<QJsonObject> textStyles = QJsonObject();
    std::optional<QJsonObject> colors = QJsonObject();
    if (const auto theme = given<QJsonObject>(keys, "theme")) {
        const DecodeContext themeCtx{kCallName, QStringLiteral("theme.text_styles")};
        textStyles = JsonCodec<std::optional<QJsonObject>>::read(theme->value(QLatin1String("text_styles")), themeCtx);
        colors = JsonCodec<std::optional<QJsonObject>>::read(theme->value(QLatin1String("colors")),
                                                             DecodeContext{kCallName, QStringLiteral("theme.colors")});
    }
    ModuleKeysUpdate update;
    update.apiKey = given<QString>(keys, "apiKey").value_or(QString());
    update.userId = given<QString>(keys, "userId").value_or(QString());
    update.userToken = given<QString>(keys, "userToken").value_or(QString());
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
    container.notifier(moduleKeysManagerProvider).updateModuleKeys(std::move(update));
}

} // namespace

MethodChannelService::MethodChannelService(Container &container) : m_container(container)
{
    auto channel = container.read(methodChannelProvider);
    Container *target = &container;
    channel->setMethodCallHandler([target](const QString &method, const QVariant &arguments, ReplyCallback reply) {
        handleHostCall(*target, method, arguments, reply);
    });
}

void MethodChannelService::handleHostCall(Container &container, const QString &method, const QVariant &arguments,
                                          const ReplyCallback &reply)
{
    if (method != QLatin1String(kCallName)) {
        reply(MethodReply::success());
        return;
    }
    // Counting starts again with every visit, even when the keys below turn out to be unusable.
    container.invalidate(usageDataManagerProvider);
    try {
        applyKeys(container, parseKeysObject(arguments));
    } catch (const KinuException &e) {
        qCWarning(lcChannel) << "getResult refused:" << e.message();
        reply(MethodReply::error(e.message()));
        return;
    }
    reply(MethodReply::success());
}

void MethodChannelService::sendData(const QString &json)
{
    m_container.read(methodChannelProvider)->invokeMethod(QStringLiteral("receiveResult"), json, [](const MethodReply &reply) {
        if (!reply.ok)
            qCDebug(lcChannel) << "receiveResult was not delivered";
    });
}

} // namespace kinu
