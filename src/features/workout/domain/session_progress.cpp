#include "session_progress.h"

#include "workout_session_state.h"

namespace kinu {

namespace {
// The length of a step of the session: a phase title and a preview last `stepSeconds`, an exercise its duration.
int lengthOf(const QString &step, const WorkoutExercise &exercise, int stepSeconds)
{
    return step == SessionProgress::kExercise ? exercise.duration : stepSeconds;
}
} // namespace

QString SessionProgress::problem(int stepSeconds) const
{
    if (format != kFormat && format != kFormerFormat)
        return QStringLiteral("kept in another form (%1)").arg(format);
    if (step != kPhase && step != kComingUp && step != kExercise)
        return QStringLiteral("an unknown step");
    const QList<WorkoutExercise> exercises = sessionExercises(workout);
    if (exerciseIndex < 0 || exerciseIndex >= exercises.size())
        return QStringLiteral("a position outside the workout");
    if (secondsLeft < 0 || secondsLeft > lengthOf(step, exercises.at(exerciseIndex), stepSeconds))
        return QStringLiteral("seconds outside the step");
    if (userId.isEmpty() || !savedAt.isValid())
        return QStringLiteral("no user or no time");
    return {};
}

int secondsToFinish(const SessionProgress &progress, int stepSeconds)
{
    const QList<WorkoutExercise> exercises = sessionExercises(progress.workout);
    if (progress.exerciseIndex < 0 || progress.exerciseIndex >= exercises.size())
        return 0;
    const WorkoutExercise &current = exercises.at(progress.exerciseIndex);
    int seconds = progress.secondsLeft;
    // The rest of the current exercise's own steps after the one under way.
    if (progress.step == SessionProgress::kPhase)
        seconds += stepSeconds + current.duration;
    else if (progress.step == SessionProgress::kComingUp)
        seconds += current.duration;
    for (qsizetype i = progress.exerciseIndex + 1; i < exercises.size(); ++i) {
        if (exercises.at(i).blockName != exercises.at(i - 1).blockName)
            seconds += stepSeconds; // the phase title
        seconds += stepSeconds + exercises.at(i).duration; // the preview and the exercise
    }
    return seconds;
}

QString timeLeftText(int seconds)
{
    const int minutes = std::max(1, (seconds + 59) / 60);
    return QStringLiteral("%1 min left").arg(minutes);
}

} // namespace kinu
