#pragma once

// A workout repository that answers from memory after a delay on the virtual clock, records every call with its
// arguments, and fails on demand; plus a container on the virtual clock that uses it.

#include "workout_repository.h"
#include "workout_routes.h"

#include "clock.h"
#include "fixtures.h"
#include "kinu_exception.h"
#include "module_keys_manager.h"
#include "route_provider.h"

#include <QMap>
#include <QStringList>

#include <chrono>

namespace kinu::testing {

using namespace std::chrono_literals;

class FakeWorkoutRepository final : public IWorkoutRepository {
public:
    Clock *clock = nullptr;
    Millis latency = 1s;

    QList<WorkoutTemplate> templates;
    QList<WorkoutTemplate> recommended;
    Workout workout = Workout::fromJson(fixtureObject(QStringLiteral("workout/workout.json")));
    TemplateAttributes attributes{{"Strength", "Mobility"}, {10, 20, 30}, {"Full Body", "Core"}};
    QList<Equipment> equipment{{4, "Kettlebell"}, {9, "Bench"}, {1, "Mat"}};
    // A message makes the operation of that name fail with it.
    QMap<QString, QString> failures;
    // "getPregeneratedWorkouts recommended", "getWorkout u1 42", "getWorkoutFromAttributes duration=20&user_id=u1",
    // "fetchTemplateAttributes", "fetchEquipment"
    QStringList calls;

    QCoro::Task<QList<WorkoutTemplate>> getPregeneratedWorkouts(std::optional<QString> tags) override
    {
        calls << QStringLiteral("getPregeneratedWorkouts ") + tags.value_or(QStringLiteral("-"));
        co_await answerAfterDelay(QStringLiteral("getPregeneratedWorkouts"));
        QList<WorkoutTemplate> answer = tags ? recommended : templates;
        co_return answer;
    }
    QCoro::Task<Workout> getWorkout(QString userId, qint64 templateId) override
    {
        calls << QStringLiteral("getWorkout %1 %2").arg(userId).arg(templateId);
        co_await answerAfterDelay(QStringLiteral("getWorkout"));
        Workout answer = workout;
        co_return answer;
    }
    QCoro::Task<Workout> getWorkoutFromAttributes(QueryParams query) override
    {
        QStringList pairs;
        for (const auto &[key, value] : query)
            pairs << key + QLatin1Char('=') + value;
        calls << QStringLiteral("getWorkoutFromAttributes ") + pairs.join(QLatin1Char('&'));
        co_await answerAfterDelay(QStringLiteral("getWorkoutFromAttributes"));
        Workout answer = workout;
        co_return answer;
    }
    QCoro::Task<TemplateAttributes> fetchTemplateAttributes() override
    {
        calls << QStringLiteral("fetchTemplateAttributes");
        co_await answerAfterDelay(QStringLiteral("fetchTemplateAttributes"));
        TemplateAttributes answer = attributes;
        co_return answer;
    }
    QCoro::Task<QList<Equipment>> fetchEquipment() override
    {
        calls << QStringLiteral("fetchEquipment");
        co_await answerAfterDelay(QStringLiteral("fetchEquipment"));
        QList<Equipment> answer = equipment;
        co_return answer;
    }

private:
    QCoro::Task<> answerAfterDelay(QString operation)
    {
        co_await clock->delay(latency);
        if (failures.contains(operation))
            throw KinuException(failures.value(operation));
    }
};

// A container on the virtual clock with the fake repository, the workout routes and the keys of user "u1".
struct WorkoutHarness {
    std::shared_ptr<FakeWorkoutRepository> repository = std::make_shared<FakeWorkoutRepository>();
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;

    WorkoutHarness()
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        clock = virtualClock.get();
        repository->clock = clock;
        container = std::make_unique<Container>(
            std::vector<Override>{Override::value<std::shared_ptr<IWorkoutRepository>>(workoutRepositoryProvider, repository),
                                  Override::with<std::shared_ptr<const RouteTable>>(routeTableProvider, [](Ref &) {
                                      auto table = std::make_shared<RouteTable>();
                                      registerWorkoutRoutes(*table);
                                      return std::shared_ptr<const RouteTable>(table);
                                  })},
            std::move(virtualClock));
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = QStringLiteral("u1"),
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .startingPage = QStringLiteral("workout")});
    }

    // Lets every pending fake answer arrive.
    void settle() { clock->advance(10s); }
};

} // namespace kinu::testing
