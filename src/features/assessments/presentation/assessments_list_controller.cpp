#include "assessments_list_controller.h"

#include "assessments_repository.h"
#include "module_keys_manager.h"

#include <QSet>

namespace kinu {

namespace {

// Runs detached from the holder: it gets everything by value, so a holder released meanwhile leaves nothing
// dangling (the container drops the late result).
QCoro::Task<QList<Assessment>> loadMarkedAssessments(std::shared_ptr<IAssessmentsRepository> repository, QString userId)
{
    QList<Assessment> assessments = co_await repository->getAssessments();
    const QList<UserAssessmentValue> storedValues = co_await repository->getUserAssessmentsValues(userId);
    co_return AssessmentsListController::markDone(std::move(assessments), storedValues);
}

} // namespace

QCoro::Task<QList<Assessment>> AssessmentsListController::build(Ref &ref)
{
    const QString userId = ref.watch(moduleKeysManagerProvider, &ModuleKeys::userId);
    const auto repository = ref.watch(assessmentRepositoryProvider);
    return loadMarkedAssessments(repository, userId);
}

QList<Assessment> AssessmentsListController::markDone(QList<Assessment> assessments, const QList<UserAssessmentValue> &storedValues)
{
    QSet<qint64> doneIds;
    for (const UserAssessmentValue &stored : storedValues)
        doneIds.insert(stored.assessmentId);
    for (Assessment &assessment : assessments)
        assessment.hasUserData = doneIds.contains(assessment.id);
    return assessments;
}

} // namespace kinu
