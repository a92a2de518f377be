#pragma once

#include "assessment.h"
#include "user_assessment_value.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace kinu {

// What the assessment screens need from the backend. Controllers depend on this interface only, so tests can
// hand them a fake through assessmentRepositoryProvider.
//
// Every operation fails with a KinuException carrying a message text. Arguments are taken by value: the
// operations are coroutines and must not refer to the caller's variables once they suspend.
class IAssessmentsRepository {
public:
    virtual ~IAssessmentsRepository() = default;

    // All assessments, in the backend's order.
    virtual QCoro::Task<QList<Assessment>> getAssessments() = 0;
    virtual QCoro::Task<Assessment> getAssessment(qint64 assessmentId) = 0;
    // The values the user has stored so far; a refusal by the backend is an empty list, not a failure.
    virtual QCoro::Task<QList<UserAssessmentValue>> getUserAssessmentsValues(QString userId) = 0;
    // Stores the answers of one assessment. For a one-sided assessment only the left value travels; for a
    // bilateral one both, the right one as null when absent. Completes with true.
    virtual QCoro::Task<bool> submitAssessmentValue(QString userId, qint64 assessmentId, QString leftValue,
                                                    std::optional<QString> rightValue, bool isBilateral) = 0;
};

} // namespace kinu
