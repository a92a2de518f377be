#include "resumable_session_controller.h"

#include "module_keys_manager.h"
#include "route_provider.h"
#include "router.h"
#include "session_progress_store.h"
#include "session_to_resume.h"
#include "workout_logging.h"
#include "workout_routes.h"
#include "workout_session_controller.h"

namespace kinu {

std::optional<SessionProgress> ResumableSessionController::build(Ref &ref)
{
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    const auto store = ref.read(sessionProgressStoreProvider);
    // The offer follows the store: a session started, completed, left or cut short anywhere builds it again.
    Ref *self = &ref;
    const auto watching = store->onChange([self] { self->invalidateSelf(); });
    ref.onDispose([watching] {});
    // A session that plays now is not offered again by a page below it.
    if (userId.isEmpty() || ref.container().exists(workoutSessionControllerProvider))
        return std::nullopt;
    const std::optional<SessionProgress> kept = store->load();
    if (!kept || kept->userId != userId)
        return std::nullopt;
    const qint64 age = kept->savedAt.secsTo(QDateTime::currentDateTimeUtc());
    if (age > std::chrono::seconds(store->maxAge()).count()) {
        qCInfo(lcWorkout) << "an unfinished workout session is too old to go on with and is dropped";
        store->remove();
        return std::nullopt;
    }
    // Written later than now: the clock was changed, and its age (hence its place in the age limit) is unknown.
    if (age < 0) {
        qCInfo(lcWorkout) << "an unfinished workout session is dated in the future and is dropped";
        store->remove();
        return std::nullopt;
    }
    return kept;
}

void ResumableSessionController::resume()
{
    if (!state())
        return;
    Container &container = ref().container();
    // The holder is filled before the push, because the session takes the offer while it builds.
    container.notifier(sessionToResumeProvider).offer(*state());
    setState(std::nullopt);
    container.read(routeProvider)->push(WorkoutRoutes::session());
}

void ResumableSessionController::discard()
{
    if (!state())
        return;
    ref().read(sessionProgressStoreProvider)->remove();
    setState(std::nullopt);
}

} // namespace kinu
