/*
 * Gets an exercise's cue labels by passing its cues to cueLabels().
 */
#include "exercise_data.h"

namespace kinu {

QStringList ExerciseData::getExerciseCues() const
{
    return cueLabels(exerciseCues);
}

} // namespace kinu
