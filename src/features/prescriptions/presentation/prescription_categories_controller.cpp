#include "prescription_categories_controller.h"

#include "exercises_repository.h"
#include "module_keys_manager.h"

namespace kinu {

namespace {

// Runs detached from the holder on what it was given, so a controller released meanwhile leaves nothing dangling.
QCoro::Task<QList<BodySegmentExercise>> loadPrescriptions(std::shared_ptr<IExercisesRepository> repository, QString userId)
{
    const QList<BodySegmentExercise> segments = co_await repository->getUserBodySegmentExercises(userId);
    co_return PrescriptionCategoriesController::withExercises(segments);
}

} // namespace

QCoro::Task<QList<BodySegmentExercise>> PrescriptionCategoriesController::build(Ref &ref)
{
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    return loadPrescriptions(ref.read(exercisesRepositoryProvider), userId);
}

QList<BodySegmentExercise> PrescriptionCategoriesController::withExercises(const QList<BodySegmentExercise> &segments)
{
    QList<BodySegmentExercise> kept;
    for (const BodySegmentExercise &segment : segments)
        if (!segment.prescribedExecises.isEmpty())
            kept << segment;
    return kept;
}

} // namespace kinu
