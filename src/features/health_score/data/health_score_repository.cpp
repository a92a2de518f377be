/*
 * Fetches a user's movement health score and body flags over GET, both filtered by the same
 * user_id query. Each method returns a coroutine task and hands the request, decoding and an error
 * label to the shared api helpers.
 */
#include "health_score_repository.h"

#include "repository_call.h"

namespace kinu {

namespace {
const QString kScorePath = QStringLiteral("/api/v1/movement_health/score");
const QString kBodyFlagsPath = QStringLiteral("/api/v1/body_segments/user_body_flags");

QueryParams userQuery(const QString &userId) { return {{QStringLiteral("user_id"), userId}}; }
} // namespace

QCoro::Task<int> HealthScoreRepository::getUserHealthScore(QString userId)
{
    return api::fetch<int>(m_container, ApiRequest::get(kScorePath, userQuery(userId)), QStringLiteral("Error getUserHealthScore"),
                           [](const QJsonValue &result) {
                               // The score comes inside an object, so the result is read as one
                               // before the number is taken out; the flags need no such step, as
                               // getList decodes them by their type.
                               return movementHealthScoreFromJson(
                                   JsonCodec<QJsonObject>::read(result, DecodeContext{"MovementHealthScore", QStringLiteral("result")}));
                           });
}

QCoro::Task<QList<UserBodyFlag>> HealthScoreRepository::getUserBodyFlags(QString userId)
{
    return api::getList<UserBodyFlag>(m_container, kBodyFlagsPath, userQuery(userId), QStringLiteral("Error getUserBodyFlags"));
}

} // namespace kinu
