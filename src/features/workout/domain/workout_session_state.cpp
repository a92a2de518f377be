/*
 * Flattens a workout's blocks into one playing list, round by round: a block of A and B with 2
 * repetitions gives A, B, A, B, and with 0 nothing.
 */
#include "workout_session_state.h"

namespace kinu {

QList<WorkoutExercise> sessionExercises(const Workout &workout)
{
    QList<WorkoutExercise> list;
    for (const WorkoutBlock &block : workout.workoutTemplateBody.workoutBlocks)
        for (int round = 0; round < block.numberOfRepetitions; ++round)
            for (const WorkoutExercise &exercise : block.workoutExercises)
                list << exercise.copyWith(&WorkoutExercise::blockName, std::optional<QString>(block.blockName));
    return list;
}

} // namespace kinu
