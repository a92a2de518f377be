/*
 * Stands in for the backend in presentation tests. An operation notes its call, waits on the
 * virtual clock, then fails or answers from the lists that the test has filled. Harness ties this
 * to a container whose repository and route table are overridden, and sets the module keys.
 * Nothing arrives until the test moves the clock, so a test can look at the loading state first
 * and call settle() for the result.
 */
#pragma once

// A repository that answers from memory after a delay on the virtual clock, records every call, and fails on
// demand; plus a harness with a container that uses it.

#include "assessments_repository.h"
#include "assessments_routes.h"

#include "clock.h"
#include "kinu_exception.h"
#include "module_keys_manager.h"
#include "route_provider.h"

#include <QMap>
#include <QStringList>

#include <chrono>

namespace kinu::testing {

using namespace std::chrono_literals;

// The arguments of one submission, with a defaulted equality so that a test can compare them all
// at once.
struct Submission {
    QString userId;
    qint64 assessmentId = 0;
    QString left;
    std::optional<QString> right;
    bool isBilateral = false;
    bool operator==(const Submission &) const = default;
};

class FakeAssessmentsRepository final : public IAssessmentsRepository {
public:
    // Not owned. It must be set before the first operation, which would otherwise wait on a null
    // clock; Harness does this in its constructor.
    Clock *clock = nullptr;
    // Virtual time, so no test really waits. Above 10s, a single settle() would no longer bring
    // the answer.
    Millis latency = 1s;

    QList<Assessment> assessments;
    QList<UserAssessmentValue> storedValues;
    // A message makes the operation of that name fail with it.
    QMap<QString, QString> failures;

    QStringList calls; // "getAssessments", "getAssessment 5", "getUserAssessmentsValues u1", "submitAssessmentValue 7"
    QList<Submission> submissions;

    QCoro::Task<QList<Assessment>> getAssessments() override
    {
        // Noted before the wait, so a test sees the call while its answer is still pending, and
        // also when it fails later.
        calls << QStringLiteral("getAssessments");
        co_await clock->delay(latency);
        // Looked up after the wait, so a failure set while the call is pending still takes effect.
        // The same holds for the list read next.
        failIfAsked(QStringLiteral("getAssessments"));
        QList<Assessment> answer = assessments; // g++ 12 moves from a member named in co_return
        co_return answer;
    }
    QCoro::Task<Assessment> getAssessment(qint64 assessmentId) override
    {
        calls << QStringLiteral("getAssessment %1").arg(assessmentId);
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("getAssessment"));
        // An id that is not in the list fails with the text that the real repository gives for a
        // refusal without a message.
        const auto found = std::find_if(assessments.cbegin(), assessments.cend(), [&](const Assessment &a) { return a.id == assessmentId; });
        if (found == assessments.cend())
            throw KinuException(QStringLiteral("Error getAssessment"));
        Assessment answer = *found;
        co_return answer;
    }
    QCoro::Task<QList<UserAssessmentValue>> getUserAssessmentsValues(QString userId) override
    {
        calls << QStringLiteral("getUserAssessmentsValues ") + userId;
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("getUserAssessmentsValues"));
        QList<UserAssessmentValue> answer = storedValues;
        co_return answer;
    }
    QCoro::Task<bool> submitAssessmentValue(QString userId, qint64 assessmentId, QString leftValue, std::optional<QString> rightValue,
                                            bool isBilateral) override
    {
        calls << QStringLiteral("submitAssessmentValue %1").arg(assessmentId);
        // Kept before the outcome is known, so a submission that fails is listed as well.
        submissions.append(Submission{userId, assessmentId, leftValue, rightValue, isBilateral});
        co_await clock->delay(latency);
        failIfAsked(QStringLiteral("submitAssessmentValue"));
        co_return true;
    }

    int callCount(const QString &prefix) const
    {
        // Matches by prefix: "getAssessment" also counts "getAssessments", so add the blank, as in
        // "getAssessment ", to count only the calls for one assessment.
        return int(std::count_if(calls.cbegin(), calls.cend(), [&](const QString &c) { return c.startsWith(prefix); }));
    }

private:
    void failIfAsked(const QString &operation) const
    {
        if (failures.contains(operation))
            throw KinuException(failures.value(operation));
    }
};

// A container on the virtual clock with the fake repository and keys for user "u1".
struct Harness {
    // Declared before the container and therefore destroyed after it, so the repository outlives
    // whatever the container holds.
    std::shared_ptr<FakeAssessmentsRepository> repository = std::make_shared<FakeAssessmentsRepository>();
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;

    explicit Harness(const QString &startingPage = QStringLiteral("assessments"), std::optional<qint64> startAssessmentId = std::nullopt)
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        // The plain pointer has to be taken before the move below gives the clock to the
        // container. It is valid only as long as the container lives.
        clock = virtualClock.get();
        repository->clock = clock;
        container = std::make_unique<Container>(
            std::vector<Override>{Override::value<std::shared_ptr<IAssessmentsRepository>>(assessmentRepositoryProvider, repository),
                                  Override::with<std::shared_ptr<const RouteTable>>(routeTableProvider, [](Ref &) {
                                      // The table holds the assessments routes and no others, so a
                                      // test can only navigate within them.
                                      auto table = std::make_shared<RouteTable>();
                                      registerAssessmentsRoutes(*table);
                                      return std::shared_ptr<const RouteTable>(table);
                                  })},
            std::move(virtualClock));
        // Comes last because it goes through the container. Tests may call setKeys() again later
        // to switch the user or the starting page.
        setKeys(QStringLiteral("u1"), startingPage, startAssessmentId);
    }

    void setKeys(const QString &userId, const QString &startingPage = QStringLiteral("assessments"),
                 std::optional<qint64> startAssessmentId = std::nullopt)
    {
        container->notifier(moduleKeysManagerProvider)
            .updateModuleKeys(ModuleKeysUpdate{.apiKey = QStringLiteral("key"), .userId = userId, .workoutCategories = QList<QJsonObject>{}, .apiBaseUrl = QStringLiteral("http://127.0.0.1:1"), .assessmentId = startAssessmentId, .startingPage = startingPage});
    }

    // Lets every pending fake answer arrive.
    void settle() { clock->advance(10s); }
    // Runs the events that are already queued without advancing the clock, so answers still
    // waiting for their delay stay pending.
    static void endOfTurn() { QCoreApplication::processEvents(); }
};

} // namespace kinu::testing
