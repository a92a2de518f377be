#pragma once

#include "assessment.h"
#include "container.h"
#include "user_assessment_value.h"

#include <QList>

namespace kinu {

// Every assessment the backend offers, each marked done (hasUserData) when the user has stored a value for it.
// Released when no screen observes it; the confirm flow invalidates it after every submission.
class AssessmentsListController : public AsyncNotifier<QList<Assessment>> {
public:
    QCoro::Task<QList<Assessment>> build(Ref &ref);

    // The assessments, in their order, with hasUserData replaced by whether a stored value names them.
    // Sub-assessments are left as they came.
    static QList<Assessment> markDone(QList<Assessment> assessments, const QList<UserAssessmentValue> &storedValues);
};

inline const NotifierProvider<AssessmentsListController> assessmentsListControllerProvider("assessmentsListControllerProvider",
                                                                                           Lifetime::AutoDispose);

} // namespace kinu
