#pragma once

#include "i_health_score_repository.h"

#include "container.h"

#include <memory>

namespace kinu {

// The health score backend calls, following the module's repository convention (see repository_call.h).
class HealthScoreRepository final : public IHealthScoreRepository {
public:
    explicit HealthScoreRepository(Container &container) : m_container(container) {}

    QCoro::Task<int> getUserHealthScore(QString userId) override;
    QCoro::Task<QList<UserBodyFlag>> getUserBodyFlags(QString userId) override;

private:
    Container &m_container;
};

// Released when nothing uses it (unlike the other repositories, which live as long as the module). Tests replace it
// with Override::value(healthScoreRepositoryProvider, fake).
inline const Provider<std::shared_ptr<IHealthScoreRepository>> healthScoreRepositoryProvider(
    "healthScoreRepositoryProvider", Lifetime::AutoDispose, [](Ref &ref) -> std::shared_ptr<IHealthScoreRepository> {
        return std::make_shared<HealthScoreRepository>(ref.container());
    });

} // namespace kinu
