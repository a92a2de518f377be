#include "workout_media.h"

namespace kinu {

QStringList mediaUrlsOf(const Workout &workout)
{
    QStringList urls;
    for (const WorkoutBlock &block : workout.workoutTemplateBody.workoutBlocks)
        for (const WorkoutExercise &exercise : block.workoutExercises) {
            const ExerciseData &d = exercise.exerciseData;
            for (const QString &url : {d.exerciseVideoUrl, d.exerciseImageUrl, d.exerciseAudioNameUrl, d.exerciseAudioCueUrl})
                if (!url.isEmpty() && !urls.contains(url))
                    urls << url;
        }
    return urls;
}

} // namespace kinu
