/*
 * Loads the pre-made workouts and groups them under the configured categories. build() only
 * gathers its inputs and passes them to a coroutine, which parses the categories, requests the
 * recommended workouts and then all of them, and leaves the grouping to stateFor(). Parsing and
 * grouping are static and depend on their arguments alone.
 */
#include "workout_pregenerated_controller.h"

#include "module_keys_manager.h"
#include "workout_repository.h"

#include <algorithm>

namespace kinu {

namespace {

const QString kRecommendedTag = QStringLiteral("recommended");

// Runs detached from the holder: everything it uses is held by value, so a controller released meanwhile leaves
// nothing dangling (the container drops the late result). The entries are read before anything is asked, so an
// invalid one fails the load without a request.
QCoro::Task<WorkoutPregeneratedState> loadPregeneratedWorkouts(std::shared_ptr<IWorkoutRepository> repository,
                                                               QList<QJsonObject> categoryEntries)
{
    const QList<WorkoutCategory> categories = WorkoutPregeneratedController::categoriesOf(categoryEntries);
    // The requests run one after the other; if this one fails, the second is not sent and the
    // whole load fails.
    const QList<WorkoutTemplate> recommended = co_await repository->getPregeneratedWorkouts(kRecommendedTag);
    const QList<WorkoutTemplate> all = co_await repository->getPregeneratedWorkouts();
    const WorkoutPregeneratedState state = WorkoutPregeneratedController::stateFor(categories, recommended, all);
    co_return state;
}

bool sharesATag(const WorkoutTemplate &workout, const WorkoutCategory &category)
{
    // One common tag is enough, but it must match in case: "Yoga" does not match "yoga". A workout
    // or category without tags matches nothing.
    return std::any_of(workout.tags.cbegin(), workout.tags.cend(),
                       [&](const QString &tag) { return category.tags.contains(tag, Qt::CaseSensitive); });
}

} // namespace

QCoro::Task<WorkoutPregeneratedState> WorkoutPregeneratedController::build(Ref &ref)
{
    // Only the category entries are watched, and a change in them loads everything again. Absent
    // entries are treated like an empty list.
    const std::optional<QList<QJsonObject>> entries = ref.watch(moduleKeysManagerProvider, &ModuleKeys::workoutCategories);
    const auto repository = ref.watch(workoutRepositoryProvider);
    return loadPregeneratedWorkouts(repository, entries.value_or(QList<QJsonObject>{}));
}

QList<WorkoutCategory> WorkoutPregeneratedController::categoriesOf(const QList<QJsonObject> &entries)
{
    QList<WorkoutCategory> categories;
    categories.reserve(entries.size());
    for (const QJsonObject &entry : entries)
        categories << WorkoutCategory::fromJson(entry);
    return categories;
}

WorkoutPregeneratedState WorkoutPregeneratedController::stateFor(const QList<WorkoutCategory> &categories,
                                                                 const QList<WorkoutTemplate> &recommended,
                                                                 const QList<WorkoutTemplate> &all)
{
    // Without categories there is nothing to group by, so the full list is handed on flat.
    if (categories.isEmpty())
        return WorkoutPregeneratedState{recommended, {}, all};
    QList<WorkoutCategory> matched;
    for (const WorkoutCategory &category : categories) {
        QList<WorkoutTemplate> templates;
        // Each category searches the full list, so a workout tagged for two categories appears in
        // both, in the order of the full list.
        std::copy_if(all.cbegin(), all.cend(), std::back_inserter(templates),
                     [&](const WorkoutTemplate &t) { return sharesATag(t, category); });
        if (!templates.isEmpty())
            matched << WorkoutCategory{category.name, category.tags, templates};
    }
    // The flat list stays empty here, even when no category matched. A workout that fits no
    // category therefore shows up only if it is recommended.
    return WorkoutPregeneratedState{recommended, matched, {}};
}

} // namespace kinu
