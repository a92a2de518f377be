#pragma once

#include "body_segment_exercise.h"
#include "container.h"

namespace kinu {

// The user's prescriptions, grouped by body segment, leaving out the segments without any exercise (in the
// backend's order). Loaded for the keys' user id, again when it changes; released when no screen observes it, so
// the next visit loads afresh.
class PrescriptionCategoriesController : public AsyncNotifier<QList<BodySegmentExercise>> {
public:
    QCoro::Task<QList<BodySegmentExercise>> build(Ref &ref);

    static QList<BodySegmentExercise> withExercises(const QList<BodySegmentExercise> &segments);
};

inline const NotifierProvider<PrescriptionCategoriesController> prescriptionCategoriesControllerProvider(
    "prescriptionCategoriesControllerProvider", Lifetime::AutoDispose);

} // namespace kinu
