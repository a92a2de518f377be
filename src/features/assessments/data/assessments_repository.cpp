/*
 * Turns each repository operation into one HTTP call through the api helpers, using the container
 * the repository was built with. The three reads pass on the helper's task directly, while the
 * submission is a coroutine that waits for its post to finish.
 */
#include "assessments_repository.h"

#include "assessment_submission_body.h"
#include "repository_call.h"

namespace kinu {

namespace {
const QString kAssessmentsPath = QStringLiteral("/api/v1/assessments");
const QString kAssessmentValuesPath = QStringLiteral("/api/v1/assessment_values");
} // namespace

QCoro::Task<QList<Assessment>> AssessmentsRepository::getAssessments()
{
    return api::getList<Assessment>(m_container, kAssessmentsPath, {}, QStringLiteral("Error getAssessments"));
}

QCoro::Task<Assessment> AssessmentsRepository::getAssessment(qint64 assessmentId)
{
    return api::getOne<Assessment>(m_container, kAssessmentsPath + QLatin1Char('/') + pathSegment(assessmentId), {},
                                   QStringLiteral("Error getAssessment"));
}

QCoro::Task<QList<UserAssessmentValue>> AssessmentsRepository::getUserAssessmentsValues(QString userId)
{
    // Unlike the other calls this passes no error text, because a refusal comes back as an empty
    // list.
    return api::getListOrEmptyWhenRefused<UserAssessmentValue>(m_container, kAssessmentValuesPath,
                                                               {{QStringLiteral("user_id"), userId}});
}

QCoro::Task<bool> AssessmentsRepository::submitAssessmentValue(QString userId, qint64 assessmentId, QString leftValue,
                                                               std::optional<QString> rightValue, bool isBilateral)
{
    // Built before the first suspension; the text goes out unchanged. The answer's "result" is not read.
    const JsonBody body = JsonBody::fromText(assessmentSubmissionBody(userId, assessmentId, leftValue, rightValue, isBilateral));
    // A failed post leaves as an exception, so the line below runs only after success and false is
    // never returned. The body is a local of the coroutine and stays alive during the wait.
    co_await api::post(m_container, kAssessmentValuesPath, body, QStringLiteral("Error submitAssessmentValue "));
    co_return true;
}

} // namespace kinu
