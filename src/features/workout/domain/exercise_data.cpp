#include "exercise_data.h"

namespace kinu {

QStringList ExerciseData::getExerciseCues() const
{
    QStringList labels;
    labels.reserve(exerciseCues.size());
    for (const ExerciseCue &cue : exerciseCues)
        labels << cue.label;
    return labels;
}

} // namespace kinu
