#pragma once

#include "record.h"
#include "workout_template.h"

#include <QList>

namespace kinu {

// What the pre-made workouts screen shows. Without host categories: every template in `workouts` (with the
// recommended ones alongside, which that screen does not show). With host categories: the recommended templates
// and the categories that matched at least one template, `workouts` then empty.
struct WorkoutPregeneratedState {
    QList<WorkoutTemplate> recommendedWorkouts;
    QList<WorkoutCategory> categoriesWithWorkouts;
    QList<WorkoutTemplate> workouts;

    static const auto &fields()
    {
        using R = WorkoutPregeneratedState;
        static const auto f = std::make_tuple(
            required("recommendedWorkouts", "recommended_workouts", &R::recommendedWorkouts),
            required("categoriesWithWorkouts", "categories_with_workouts", &R::categoriesWithWorkouts),
            required("workouts", "workouts", &R::workouts));
        return f;
    }
    KINU_RECORD(WorkoutPregeneratedState)
};

} // namespace kinu
