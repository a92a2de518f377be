#include "plexo_session_loading_controller.h"

#include "kinu_exception.h"
#include "logging.h"
#include "module_keys_manager.h"
#include "plexo_session_input_controller.h"
#include "selected_workout_id.h"
#include "workout_repository.h"

namespace kinu {

namespace {

// Runs detached from the holder; it holds what it needs by value and the container, which outlives every holder.
QCoro::Task<Workout> generateWorkout(Container &container, std::weak_ptr<bool> buildToken, std::shared_ptr<IWorkoutRepository> repository,
                                     std::optional<qint64> templateId, QString userId, QueryParams attributes)
{
    co_await container.clock().delay(PlexoSessionLoadingController::kGenerationDelay);
    if (buildToken.expired())
        throw KinuException(QStringLiteral("the workout is no longer wanted"));
    container.invalidate(plexoSessionInputControllerProvider);
    container.invalidate(validWorkoutPlexoProvider);
    if (templateId)
        co_return co_await repository->getWorkout(userId, *templateId);
    co_return co_await repository->getWorkoutFromAttributes(attributes);
}

} // namespace

QCoro::Task<Workout> PlexoSessionLoadingController::build(Ref &ref)
{
    const std::optional<qint64> templateId = ref.watch(selectedWorkoutIdProvider);
    Container &container = ref.container();
    // The builder's answers, read without observing them. Its questions are read only when they are there:
    // a pre-made workout was opened without the builder, whose questions would load for nothing.
    QueryParams attributes;
    QueryParams equipment;
    if (container.exists(plexoSessionInputControllerProvider)) {
        auto &builder = container.notifier(plexoSessionInputControllerProvider);
        attributes = builder.selected();
        equipment = builder.selectedEquipment();
    }
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    const auto hasUserId = std::any_of(attributes.cbegin(), attributes.cend(), [](const auto &e) { return e.first == QLatin1String("user_id"); });
    if (!hasUserId)
        attributes.append({QStringLiteral("user_id"), userId});
    attributes.append(equipment);
    const auto repository = ref.watch(workoutRepositoryProvider);

    m_buildToken = std::make_shared<bool>(true);
    return generateWorkout(container, m_buildToken, repository, templateId, userId, attributes);
}

} // namespace kinu
