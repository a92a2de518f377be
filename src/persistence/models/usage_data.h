#pragma once

#include "record.h"

namespace kinu {

// What the user did during one visit, reported to the host on leaving.
struct UsageData {
    int assessmentsStarted = 0;
    int assessmentsSubmitted = 0;
    int exercisesViewed = 0;
    int workoutsStarted = 0;
    int workoutsCompleted = 0;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("assessmentsStarted", "assessmentsStarted", &UsageData::assessmentsStarted),
                                              required("assessmentsSubmitted", "assessmentsSubmitted", &UsageData::assessmentsSubmitted),
                                              required("exercisesViewed", "exercisesViewed", &UsageData::exercisesViewed),
                                              required("workoutsStarted", "workoutsStarted", &UsageData::workoutsStarted),
                                              required("workoutsCompleted", "workoutsCompleted", &UsageData::workoutsCompleted));
        return f;
    }
    KINU_RECORD(UsageData)

    // The compact JSON text sent to the host, keys in field order.
    QString toJsonText() const;
};

} // namespace kinu
