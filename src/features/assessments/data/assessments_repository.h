#pragma once

#include "i_assessments_repository.h"

#include "container.h"

#include <memory>

namespace kinu {

// The assessments backend calls, following the module's repository convention (api::getList and friends):
// a fresh HTTP client per call, the answer envelope, and one KinuException per failure.
class AssessmentsRepository final : public IAssessmentsRepository {
public:
    explicit AssessmentsRepository(Container &container) : m_container(container) {}

    QCoro::Task<QList<Assessment>> getAssessments() override;
    QCoro::Task<Assessment> getAssessment(qint64 assessmentId) override;
    QCoro::Task<QList<UserAssessmentValue>> getUserAssessmentsValues(QString userId) override;
    QCoro::Task<bool> submitAssessmentValue(QString userId, qint64 assessmentId, QString leftValue,
                                            std::optional<QString> rightValue, bool isBilateral) override;

private:
    Container &m_container;
};

// Kept for the module's life. Tests replace it with Override::value(assessmentRepositoryProvider, fake).
inline const Provider<std::shared_ptr<IAssessmentsRepository>> assessmentRepositoryProvider(
    "assessmentRepositoryProvider", Lifetime::KeepAlive, [](Ref &ref) -> std::shared_ptr<IAssessmentsRepository> {
        return std::make_shared<AssessmentsRepository>(ref.container());
    });

} // namespace kinu
