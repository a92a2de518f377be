/*
 * Loads the score and then the flags in one coroutine and publishes them as a single state, so a
 * failure of either request fails the whole load. The coroutine also fills a holder it shares with
 * the controller, which lets a later switch between the full and the short list work without a new
 * request.
 */
#include "health_score_controller.h"

#include "health_score_repository.h"
#include "module_keys_manager.h"

namespace kinu {

namespace {

// Runs detached from the holder: everything it uses is held by value, so a controller released meanwhile leaves
// nothing dangling (the container drops the late result).
QCoro::Task<HealthScoreState> loadHealthScore(std::shared_ptr<IHealthScoreRepository> repository, QString userId,
                                              std::shared_ptr<HealthScoreController::FlagLists> lists)
{
    const int score = co_await repository->getUserHealthScore(userId);
    const QList<UserBodyFlag> flags = co_await repository->getUserBodyFlags(userId);
    // Filled before the state is returned, so a loaded state has its lists ready for setList.
    lists->all = flags;
    lists->shortList = HealthScoreController::shortList(flags);
    co_return HealthScoreState{score, lists->shortList, int(flags.size())};
}

} // namespace

QCoro::Task<HealthScoreState> HealthScoreController::build(Ref &ref)
{
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    const auto repository = ref.watch(healthScoreRepositoryProvider);
    // A new holder for each build: a load still running for the previous user fills its own old
    // lists, not these.
    m_lists = std::make_shared<FlagLists>();
    return loadHealthScore(repository, userId, m_lists);
}

void HealthScoreController::setList(bool all)
{
    if (!hasState() || !state().hasValue() || state().isLoading() || state().isRefreshing())
        return;
    setState(AsyncValue<HealthScoreState>::data(
        state().value()->copyWith(&HealthScoreState::userBodyFlags, all ? m_lists->all : m_lists->shortList)));
}

QList<UserBodyFlag> HealthScoreController::shortList(const QList<UserBodyFlag> &all)
{
    // With 4 flags all 4 are listed; with 5 only the first 3 are.
    return all.size() <= kShortListLimit ? all : all.first(kShortListLength);
}

} // namespace kinu
