#pragma once

#include "assessment.h"
#include "container.h"
#include "initial_assessments_confirm.h"

#include <optional>

namespace kinu {

// Loads one assessment for its preview and works out what the user takes: the first sub-assessment (by
// subAssessmentOrder) when there are any, with the assessment as their primary; else the assessment itself.
// Also the assessment that follows it in the list the user came from, if any.
class AssessmentPreviewScreenController : public AsyncNotifier<InitialAssessmentsConfirm> {
public:
    QCoro::Task<InitialAssessmentsConfirm> build(Ref &ref, const qint64 &assessmentId);

    // The sub-assessments in the order they are taken.
    static QList<Assessment> sortedSubAssessments(const Assessment &primary);
    // The assessment after `assessment` in `list` (matched by id). One that is not in the list is followed by the
    // list's first; the last is followed by none, and so is anything in an empty list.
    static std::optional<Assessment> nextInList(const Assessment &assessment, const QList<Assessment> &list);
    // What the preview hands to the confirm screen.
    static InitialAssessmentsConfirm initialConfirm(const Assessment &assessment, const QList<Assessment> &list);
};

inline const NotifierProviderFamily<AssessmentPreviewScreenController, qint64> assessmentPreviewScreenControllerProvider(
    "assessmentPreviewScreenControllerProvider", Lifetime::AutoDispose);

} // namespace kinu
