#pragma once

// A health score repository that answers from memory after a delay on the virtual clock, per user, records
// every call and fails on demand; plus a container on the virtual clock that uses it.

#include "health_score_repository.h"

#include "clock.h"
#include "kinu_exception.h"
#include "module_keys_manager.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <chrono>

namespace kinu::testing {

using namespace std::chrono_literals;

class FakeHealthScoreRepository final : public IHealthScoreRepository {
public:
    Clock *clock = nullptr;
    Millis latency = 1s;

    QMap<QString, int> scores;                      // by user id; 0 when absent
    QMap<QString, QList<UserBodyFlag>> flags;       // by user id; none when absent
    QMap<QString, QString> failures;                // a message makes the operation of that name ("score", "flags") fail
    QStringList calls;                              // "score u1", "flags u1"

    QCoro::Task<int> getUserHealthScore(QString userId) override
    {
        calls << QStringLiteral("score ") + userId;
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("score"));
        co_return scores.value(userId);
    }
    QCoro::Task<QList<UserBodyFlag>> getUserBodyFlags(QString userId) override
    {
        calls << QStringLiteral("flags ") + userId;
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("flags"));
        co_return flags.value(userId);
    }

private:
    void failIfAsked(const QString &operation) const
    {
        if (failures.contains(operation))
            throw KinuException(failures.value(operation));
    }
};

// `count` flags for segments 1, 2, ... with statuses RED, YELLOW, GREEN in turn.
inline QList<UserBodyFlag> sampleFlags(int count)
{
    static const QStringList statuses{QStringLiteral("RED"), QStringLiteral("YELLOW"), QStringLiteral("GREEN")};
    QList<UserBodyFlag> list;
    for (int i = 1; i <= count; ++i)
        list << UserBodyFlag{i, statuses.at((i - 1) % 3), QStringLiteral("Segment %1").arg(i)};
    return list;
}

// A container on the virtual clock with the fake repository and the keys of user "u1".
struct HealthScoreHarness {
    std::shared_ptr<FakeHealthScoreRepository> repository = std::make_shared<FakeHealthScoreRepository>();
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;

    HealthScoreHarness()
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        clock = virtualClock.get();
        repository->clock = clock;
        container = std::make_unique<Container>(
            std::vector<Override>{Override::value<std::shared_ptr<IHealthScoreRepository>>(healthScoreRepositoryProvider, repository)},
            std::move(virtualClock));
        setUser(QStringLiteral("u1"));
    }

    void setUser(const QString &userId)
    {
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = userId,
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1")});
    }

    // Lets every pending fake answer arrive.
    void settle() { clock->advance(10s); }
};

} // namespace kinu::testing
