#pragma once

#include "i_exercises_repository.h"

#include "container.h"

#include <memory>

namespace kinu {

// The prescription backend call, following the module's repository convention (see repository_call.h).
class ExercisesRepository final : public IExercisesRepository {
public:
    explicit ExercisesRepository(Container &container) : m_container(container) {}

    QCoro::Task<QList<BodySegmentExercise>> getUserBodySegmentExercises(QString userId) override;

private:
    Container &m_container;
};

// Kept for the module's life. Tests replace it with Override::value(exercisesRepositoryProvider, fake).
inline const Provider<std::shared_ptr<IExercisesRepository>> exercisesRepositoryProvider(
    "exercisesRepositoryProvider", Lifetime::KeepAlive, [](Ref &ref) -> std::shared_ptr<IExercisesRepository> {
        return std::make_shared<ExercisesRepository>(ref.container());
    });

} // namespace kinu
