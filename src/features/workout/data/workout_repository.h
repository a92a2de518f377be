#pragma once

#include "i_workout_repository.h"

#include "container.h"

#include <memory>

namespace kinu {

// The workout backend calls, following the module's repository convention (see repository_call.h).
class WorkoutRepository final : public IWorkoutRepository {
public:
    explicit WorkoutRepository(Container &container) : m_container(container) {}

    QCoro::Task<QList<WorkoutTemplate>> getPregeneratedWorkouts(std::optional<QString> tags) override;
    QCoro::Task<Workout> getWorkout(QString userId, qint64 templateId) override;
    QCoro::Task<Workout> getWorkoutFromAttributes(QueryParams attributes) override;
    QCoro::Task<TemplateAttributes> fetchTemplateAttributes() override;
    QCoro::Task<QList<Equipment>> fetchEquipment() override;

private:
    Container &m_container;
};

// Kept for the module's life. Tests replace it with Override::value(workoutRepositoryProvider, fake).
inline const Provider<std::shared_ptr<IWorkoutRepository>> workoutRepositoryProvider(
    "workoutRepositoryProvider", Lifetime::KeepAlive, [](Ref &ref) -> std::shared_ptr<IWorkoutRepository> {
        return std::make_shared<WorkoutRepository>(ref.container());
    });

} // namespace kinu
