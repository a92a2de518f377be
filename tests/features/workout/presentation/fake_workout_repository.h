#pragma once

// A workout repository that answers from memory after a delay on the virtual clock, records every call and fails
// on demand; sample templates; and a container on the virtual clock with the workout routes that uses it.

#include "workout_repository.h"

#include "clock.h"
#include "fixtures.h"
#include "kinu_exception.h"
#include "module_keys_manager.h"
#include "route_provider.h"
#include "workout_routes.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QStringList>

#include <chrono>

namespace kinu::testing {

using namespace std::chrono_literals;

class FakeWorkoutRepository final : public IWorkoutRepository {
public:
    Clock *clock = nullptr;
    Millis latency = 1s;

    QList<WorkoutTemplate> templates;                // every template, in the backend's order
    QMap<QString, QList<WorkoutTemplate>> byTag;     // what a list with that tag answers; none when absent
    // What every generation answers: two phases, the second repeated twice.
    Workout workout = Workout::fromJson(fixtureObject(QStringLiteral("workout/workout.json")));
    TemplateAttributes attributes{{"Strength", "Mobility"}, {10, 20, 30}, {"Full Body", "Core"}};
    QList<Equipment> equipment{{4, "Kettlebell"}, {9, "Bench"}, {1, "Mat"}};
    // A message makes that call ("list", "list recommended", "workout", "workout from", "attributes", "equipment") fail.
    QMap<QString, QString> failures;
    // "list", "list recommended", "workout u1 3", "workout from duration=20&user_id=u1", "attributes", "equipment"
    QStringList calls;

    QCoro::Task<QList<WorkoutTemplate>> getPregeneratedWorkouts(std::optional<QString> tags) override
    {
        const QString call = tags ? QStringLiteral("list ") + *tags : QStringLiteral("list");
        calls << call;
        co_await clock->delay(latency);
        failIfAsked(call);
        const QList<WorkoutTemplate> answer = tags ? byTag.value(*tags) : templates;
        co_return answer;
    }
    QCoro::Task<Workout> getWorkout(QString userId, qint64 templateId) override
    {
        const QString call = QStringLiteral("workout %1 %2").arg(userId).arg(templateId);
        calls << call;
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("workout"));
        const Workout answer = workout;
        co_return answer;
    }
    QCoro::Task<Workout> getWorkoutFromAttributes(QueryParams query) override
    {
        QStringList pairs;
        for (const auto &[key, value] : query)
            pairs << key + QLatin1Char('=') + value;
        const QString call = QStringLiteral("workout from ") + pairs.join(QLatin1Char('&'));
        calls << call;
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("workout from"));
        const Workout answer = workout;
        co_return answer;
    }
    QCoro::Task<TemplateAttributes> fetchTemplateAttributes() override
    {
        calls << QStringLiteral("attributes");
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("attributes"));
        const TemplateAttributes answer = attributes;
        co_return answer;
    }
    QCoro::Task<QList<Equipment>> fetchEquipment() override
    {
        calls << QStringLiteral("equipment");
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("equipment"));
        const QList<Equipment> answer = equipment;
        co_return answer;
    }

private:
    void failIfAsked(const QString &call) const
    {
        if (failures.contains(call))
            throw KinuException(failures.value(call));
    }
};

// Templates 1 to 6, whose tags make every grouping rule show: 1 and 4 are recommended; 3 has the tags of two
// categories; 5 carries "Strength", which "strength" does not match; 6 has no picture.
inline QList<WorkoutTemplate> sampleTemplates()
{
    const auto sample = [](qint64 id, const char *name, int duration, QStringList tags) {
        return WorkoutTemplate{.id = id, .name = QString::fromUtf8(name), .numExercises = 4,
                               .linkToImage = id == 6 ? QString() : QStringLiteral("http://127.0.0.1:9/%1.jpg").arg(id),
                               .modality = QStringLiteral("Strength"), .duration = duration, .areaOfBody = QStringLiteral("Full Body"),
                               .equipmentNeeded = {1}, .tags = std::move(tags),
                               .description = QStringLiteral("About %1").arg(QString::fromUtf8(name))};
    };
    return {sample(1, "Morning Mobility", 10, {"recommended", "mobility"}),
            sample(2, "Core Foundations", 20, {"core", "strength"}),
            sample(3, "Lower Body Strength", 30, {"strength", "lower-body"}),
            sample(4, "Hip Opener", 15, {"mobility", "lower-body", "recommended"}),
            sample(5, "Cardio Blast", 20, {"cardio", "Strength"}),
            sample(6, "Balance Basics", 15, {"balance", "recommended"})};
}

// The sample templates with these ids, in the order given.
inline QList<WorkoutTemplate> sampleTemplates(const QList<qint64> &ids)
{
    QList<WorkoutTemplate> picked;
    for (qint64 id : ids)
        for (const WorkoutTemplate &t : sampleTemplates())
            if (t.id == id)
                picked << t;
    return picked;
}

// Host category entries from JSON written with single quotes: "[{'name':'Strength','tags':['strength']}]".
inline QList<QJsonObject> categoryEntries(QByteArray json)
{
    QList<QJsonObject> entries;
    for (const QJsonValue &entry : QJsonDocument::fromJson(json.replace('\'', '"')).array())
        entries << entry.toObject();
    return entries;
}

// A container on the virtual clock with the fake repository, the workout routes and keys for user "u1" that start
// on "/minis" (or on `startingPage`).
struct WorkoutHarness {
    std::shared_ptr<FakeWorkoutRepository> repository = std::make_shared<FakeWorkoutRepository>();
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;

    explicit WorkoutHarness(QString startingPage = QStringLiteral("minis")) : m_startingPage(std::move(startingPage))
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        clock = virtualClock.get();
        repository->clock = clock;
        auto routes = std::make_shared<RouteTable>();
        registerWorkoutRoutes(*routes);
        container = std::make_unique<Container>(
            std::vector<Override>{Override::value<std::shared_ptr<IWorkoutRepository>>(workoutRepositoryProvider, repository),
                                  Override::value<std::shared_ptr<const RouteTable>>(routeTableProvider, routes)},
            std::move(virtualClock));
        setKeys({});
    }

    // The host's keys as a "getResult" delivers them: categories (none when empty) and the user.
    void setKeys(const QList<QJsonObject> &categories, const QString &userId = QStringLiteral("u1"))
    {
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = userId, .workoutCategories = categories,
                                               .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .startingPage = m_startingPage});
    }

    // The backend's lists: all sample templates with these ids, and these as the recommended ones.
    void serve(const QList<qint64> &all, const QList<qint64> &recommended)
    {
        repository->templates = sampleTemplates(all);
        repository->byTag.insert(QStringLiteral("recommended"), sampleTemplates(recommended));
    }

    // Lets every pending fake answer arrive.
    void settle() { clock->advance(10s); }

private:
    QString m_startingPage;
};

} // namespace kinu::testing
