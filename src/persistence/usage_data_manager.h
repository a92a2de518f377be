#pragma once

#include "container.h"
#include "models/usage_data.h"

namespace kinu {

// The usage counters of the current visit. Every "getResult" discards this holder, so counting starts again at 0.
class UsageDataManager : public Notifier<UsageData> {
public:
    UsageData build(Ref &) { return UsageData{}; }

    void incrementAssessmentsSubmitted() { bump(&UsageData::assessmentsSubmitted); }
    void incrementExercisesViewed() { bump(&UsageData::exercisesViewed); }
    void incrementWorkoutsStarted() { bump(&UsageData::workoutsStarted); }
    void incrementWorkoutsCompleted() { bump(&UsageData::workoutsCompleted); }

private:
    void bump(int UsageData::*counter) { setState(state().copyWith(counter, state().*counter + 1)); }
};

inline const NotifierProvider<UsageDataManager> usageDataManagerProvider("usageDataManagerProvider", Lifetime::KeepAlive);

} // namespace kinu
