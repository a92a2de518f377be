#pragma once

#include "assessments_list_controller.h"

namespace kinu {

// How many assessments of the list are done: 0 while the list is loading for the first time or failed; while it
// reloads after a submission, the count of the list still shown.
inline const Provider<int> completedAssesmentCountProvider("completedAssesmentCountProvider", Lifetime::AutoDispose, [](Ref &ref) {
    const AsyncValue<QList<Assessment>> list = ref.watch(assessmentsListControllerProvider);
    if (!list.hasValue())
        return 0;
    return int(std::count_if(list.value()->cbegin(), list.value()->cend(), [](const Assessment &a) { return a.hasUserData; }));
});

} // namespace kinu
