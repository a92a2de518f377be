#pragma once

#include "equipment.h"
#include "workout.h"
#include "workout_template.h"

#include "api_request.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace kinu {

// What the workout screens need from the backend. Controllers depend on this interface only, so tests can hand
// them a fake through workoutRepositoryProvider.
//
// Every operation fails with a KinuException carrying a message text. Arguments are taken by value: the
// operations are coroutines and must not refer to the caller's variables once they suspend.
class IWorkoutRepository {
public:
    virtual ~IWorkoutRepository() = default;

    // The pre-made workouts, in the backend's order; with `tags`, only those the backend lists for it.
    virtual QCoro::Task<QList<WorkoutTemplate>> getPregeneratedWorkouts(std::optional<QString> tags = std::nullopt) = 0;
    // A workout the backend generates for the user from one template.
    virtual QCoro::Task<Workout> getWorkout(QString userId, qint64 templateId) = 0;
    // A workout the backend generates from the session builder's answers; `attributes` travel as the query,
    // unchanged and in their order.
    virtual QCoro::Task<Workout> getWorkoutFromAttributes(QueryParams attributes) = 0;
    // The session lengths, body areas and focuses the builder offers.
    virtual QCoro::Task<TemplateAttributes> fetchTemplateAttributes() = 0;
    // The equipment the builder offers, in the backend's order.
    virtual QCoro::Task<QList<Equipment>> fetchEquipment() = 0;
};

} // namespace kinu
