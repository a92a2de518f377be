#include "workout_media.h"

namespace kinu {

QStringList mediaUrlsOf(const Workout &workout)
{
    // Kind by kind, in the order a user meets them: the pictures the overview shows, the short voice clips, then
    // the videos, which are the largest.
    const QList<QString ExerciseData::*> kinds{&ExerciseData::exerciseImageUrl, &ExerciseData::exerciseAudioNameUrl,
                                               &ExerciseData::exerciseAudioCueUrl, &ExerciseData::exerciseVideoUrl};
    QStringList urls;
    for (QString ExerciseData::*kind : kinds)
        for (const WorkoutBlock &block : workout.workoutTemplateBody.workoutBlocks)
            for (const WorkoutExercise &exercise : block.workoutExercises) {
                const QString &url = exercise.exerciseData.*kind;
                if (!url.isEmpty() && !urls.contains(url))
                    urls << url;
            }
    return urls;
}

} // namespace kinu
