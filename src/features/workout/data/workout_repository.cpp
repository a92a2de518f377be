/*
 * Turns each workout operation into one backend call. A method puts together the path and query,
 * picks the record type to be read and the error text, and returns the task of api::getOne or
 * api::getList.
 */
#include "workout_repository.h"

#include "repository_call.h"

namespace kinu {

namespace {
const QString kTemplatesPath = QStringLiteral("/api/v1/workout_templates");
} // namespace

QCoro::Task<QList<WorkoutTemplate>> WorkoutRepository::getPregeneratedWorkouts(std::optional<QString> tags)
{
    QueryParams query;
    // Without tags the query stays empty; a tag string that is present but empty still adds the
    // key.
    if (tags)
        query.append({QStringLiteral("tags"), *tags});
    return api::getList<WorkoutTemplate>(m_container, kTemplatesPath + QStringLiteral("/list"), query,
                                         QStringLiteral("Error getPregeneratedWorkouts"));
}

QCoro::Task<Workout> WorkoutRepository::getWorkout(QString userId, qint64 templateId)
{
    // Template 42 gives "/api/v1/workout_templates/42/generate_workout", with the user id in the
    // query rather than the path.
    return api::getOne<Workout>(m_container, kTemplatesPath + QLatin1Char('/') + pathSegment(templateId) + QStringLiteral("/generate_workout"),
                                {{QStringLiteral("user_id"), userId}}, QStringLiteral("Error getWorkout"));
}

QCoro::Task<Workout> WorkoutRepository::getWorkoutFromAttributes(QueryParams attributes)
{
    return api::getOne<Workout>(m_container, kTemplatesPath + QStringLiteral("/generate_workout_from_attributes"), attributes,
                                QStringLiteral("Error getWorkoutFromAttributes"));
}

QCoro::Task<TemplateAttributes> WorkoutRepository::fetchTemplateAttributes()
{
    return api::getOne<TemplateAttributes>(m_container, kTemplatesPath + QStringLiteral("/attributes"), {},
                                           QStringLiteral("Error fetchTemplateAttributes"));
}

QCoro::Task<QList<Equipment>> WorkoutRepository::fetchEquipment()
{
    // Equipment lies under the exercises path, so kTemplatesPath does not apply here.
    return api::getList<Equipment>(m_container, QStringLiteral("/api/v1/exercises/equipment"), {}, QStringLiteral("Error fetchEquipment"));
}

} // namespace kinu
