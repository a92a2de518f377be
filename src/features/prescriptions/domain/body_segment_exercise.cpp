#include "body_segment_exercise.h"

// The records are header-only; this unit makes sure the header stands on its own.
namespace kinu {
static_assert(RecordType<BodySegmentExercise> && RecordType<PrescribedExercise>);
} // namespace kinu
