#include "exercises_repository.h"

#include "repository_call.h"

namespace kinu {

namespace {
const QString kBodySegmentExercisesPath = QStringLiteral("/api/v1/body_segments/body_segment_exercises");
} // namespace

// Exercises that need equipment are left out: the prescriptions are meant to be tried anywhere, at once. A null or
// absent result means the user has none.
QCoro::Task<QList<BodySegmentExercise>> ExercisesRepository::getUserBodySegmentExercises(QString userId)
{
    const QueryParams query{{QStringLiteral("user_id"), userId}, {QStringLiteral("exclude_all_equipment"), QStringLiteral("true")}};
    return api::fetch<QList<BodySegmentExercise>>(
        m_container, ApiRequest::get(kBodySegmentExercisesPath, query), QStringLiteral("Error getUserBodySegmentExercise"),
        [](const QJsonValue &result) {
            return result.isNull() || result.isUndefined() ? QList<BodySegmentExercise>{} : listFromJson<BodySegmentExercise>(result);
        });
}

} // namespace kinu
