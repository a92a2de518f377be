#pragma once

#include "container.h"
#include "workout_pregenerated_state.h"

#include <QJsonObject>
#include <QList>

namespace kinu {

// The pre-made workouts: the backend's recommended templates and all its templates, grouped into the host's
// workout categories when the host configured some. Rebuilt when the host's categories change (and for no other
// key); released when no screen observes it, so every visit of the screen loads afresh.
class WorkoutPregeneratedController : public AsyncNotifier<WorkoutPregeneratedState> {
public:
    QCoro::Task<WorkoutPregeneratedState> build(Ref &ref);

    // The host's category entries as categories, in the host's order; a KinuException naming the record and key
    // for an entry that is not a valid category.
    static QList<WorkoutCategory> categoriesOf(const QList<QJsonObject> &entries);
    // The screen's state for these lists. Each category takes, in the backend's order, every template with at
    // least one tag equal (case-sensitive) to one of its tags; categories that take none are left out. With any
    // category configured, `workouts` stays empty.
    static WorkoutPregeneratedState stateFor(const QList<WorkoutCategory> &categories,
                                             const QList<WorkoutTemplate> &recommended,
                                             const QList<WorkoutTemplate> &all);
};

inline const NotifierProvider<WorkoutPregeneratedController> workoutPregeneratedControllerProvider(
    "workoutPregeneratedControllerProvider", Lifetime::AutoDispose);

} // namespace kinu
