#include "assessment_preview_screen_controller.h"

#include "assessments_list_controller.h"
#include "assessments_repository.h"

#include <algorithm>

namespace kinu {

namespace {

// The list the user came from, read once and not observed: a later reload of the list must not reload the
// preview. When the list is not alive (the module started on the preview) it is not built for this: that would
// only send a request whose answer nobody shows. A list that failed, with nothing loaded before, fails this too.
QList<Assessment> currentListWithoutObserving(Container &container)
{
    if (!container.exists(assessmentsListControllerProvider))
        return {};
    const AsyncValue<QList<Assessment>> list = container.read(assessmentsListControllerProvider);
    if (list.hasValue())
        return *list.value();
    if (list.hasError())
        std::rethrow_exception(list.errorPtr());
    return {};
}

QCoro::Task<InitialAssessmentsConfirm> loadPreview(std::shared_ptr<IAssessmentsRepository> repository, qint64 assessmentId,
                                                   Container *container, std::shared_ptr<const bool> released)
{
    const Assessment assessment = co_await repository->getAssessment(assessmentId);
    if (*released) // nobody will see this result; do not touch the list on its behalf
        throw KinuException(QStringLiteral("the preview of assessment %1 was released").arg(assessmentId));
    co_return AssessmentPreviewScreenController::initialConfirm(assessment, currentListWithoutObserving(*container));
}

} // namespace

QCoro::Task<InitialAssessmentsConfirm> AssessmentPreviewScreenController::build(Ref &ref, const qint64 &assessmentId)
{
    const auto repository = ref.read(assessmentRepositoryProvider);
    auto released = std::make_shared<bool>(false);
    ref.onDispose([released] { *released = true; });
    // The container outlives every holder and every build, so the build may keep a pointer to it.
    return loadPreview(repository, assessmentId, &ref.container(), released);
}

QList<Assessment> AssessmentPreviewScreenController::sortedSubAssessments(const Assessment &primary)
{
    QList<Assessment> subs = primary.subAssessments;
    std::stable_sort(subs.begin(), subs.end(),
                     [](const Assessment &a, const Assessment &b) { return a.subAssessmentOrder < b.subAssessmentOrder; });
    return subs;
}

std::optional<Assessment> AssessmentPreviewScreenController::nextInList(const Assessment &assessment, const QList<Assessment> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Assessment &a) { return a.id == assessment.id; });
    const qsizetype position = found == list.cend() ? -1 : found - list.cbegin();
    if (position + 1 < list.size())
        return list.at(position + 1);
    return std::nullopt;
}

InitialAssessmentsConfirm AssessmentPreviewScreenController::initialConfirm(const Assessment &assessment, const QList<Assessment> &list)
{
    const QList<Assessment> subs = sortedSubAssessments(assessment);
    InitialAssessmentsConfirm confirm;
    if (subs.isEmpty()) {
        confirm.assessment = assessment;
    } else {
        confirm.assessment = subs.first();
        confirm.primaryAssessment = assessment;
    }
    confirm.nextAssessment = nextInList(assessment, list);
    return confirm;
}

} // namespace kinu
