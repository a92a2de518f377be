/*
 * Turns what happens in one workout session into named events with JSON fields for the module's
 * event channel. attach() comes first: it fetches the channel and copies the workout and its
 * exercises, which the later calls read. Each public call builds its own fields and passes them to
 * send(), which adds the workout's id and name. exerciseDone() also adds to the running totals
 * that completed() and left() report, so it has to be called before them for an exercise to count.
 */
#include "workout_session_events.h"

#include "container.h"
#include "module_events.h"

#include <QJsonArray>

namespace kinu {

namespace {

// The cause the host hears of: the user (the play/pause control, the instructions), a dialog over the session,
// or an interruption (the window lost focus or was hidden).
QString causeName(int causes)
{
    // The order of the tests is a ranking: when focus loss and a dialog are both set in the mask,
    // the answer is "interruption". A mask with neither bit, even an empty one, counts as the
    // user.
    if (causes & int(PauseCause::FocusLoss))
        return QStringLiteral("interruption");
    if (causes & int(PauseCause::Dialog))
        return QStringLiteral("dialog");
    return QStringLiteral("user");
}

} // namespace

void WorkoutSessionEvents::attach(Container &container, const Workout &workout, const QList<WorkoutExercise> &exercises)
{
    m_events = container.read(moduleEventsProvider);
    m_workout = workout;
    m_exercises = exercises;
}

QJsonObject WorkoutSessionEvents::workoutFields() const
{
    return QJsonObject{{QStringLiteral("workoutId"), QJsonValue(m_workout.id)},
                       {QStringLiteral("workoutName"), m_workout.workoutTemplateBody.workoutName}};
}

// Takes `fields` by value so it can add to its own copy. insert() replaces an existing key, so a
// caller's top-level workoutId or workoutName would give way to the workout's own. Without a
// channel the event is dropped.
void WorkoutSessionEvents::send(const QString &type, QJsonObject fields) const
{
    if (!m_events)
        return;
    // Held in a variable because begin() and end() must come from the same object; two calls to
    // workoutFields() would give iterators into different ones.
    const QJsonObject workout = workoutFields();
    for (auto it = workout.begin(); it != workout.end(); ++it)
        fields.insert(it.key(), it.value());
    m_events->send(type, fields);
}

void WorkoutSessionEvents::started(std::optional<qint64> templateId)
{
    int planned = 0;
    // Exercise time alone, without phase titles or previews: durations of 30, 45 and 30 give 105.
    for (const WorkoutExercise &exercise : m_exercises)
        planned += exercise.duration;
    QJsonObject fields{{QStringLiteral("source"), templateId ? QStringLiteral("premade") : QStringLiteral("builder")},
                       {QStringLiteral("plannedSeconds"), planned},
                       {QStringLiteral("exerciseCount"), int(m_exercises.size())}};
    // Without a template the key is left out, not sent as null.
    if (templateId)
        fields.insert(QStringLiteral("templateId"), QJsonValue(*templateId));
    send(QStringLiteral("workoutStarted"), fields);
}

void WorkoutSessionEvents::resumedFromSaved(int index, const QString &step, int secondsLeft)
{
    send(QStringLiteral("workoutResumedFromSaved"),
         {{QStringLiteral("index"), index}, {QStringLiteral("step"), step}, {QStringLiteral("secondsLeft"), secondsLeft},
          {QStringLiteral("exerciseCount"), int(m_exercises.size())}});
}

// `index` must lie within the attached exercises. Every call adds to the totals, so a second call
// for the same exercise would count it twice.
void WorkoutSessionEvents::exerciseDone(int index, int secondsPlayed, bool skipped)
{
    const WorkoutExercise &exercise = m_exercises.at(index);
    m_secondsPlayed += secondsPlayed;
    ++(skipped ? m_skipped : m_completed);
    send(QStringLiteral("exerciseCompleted"),
         {{QStringLiteral("index"), index}, {QStringLiteral("exerciseId"), exercise.exerciseData.id},
          {QStringLiteral("exerciseName"), exercise.exerciseData.name}, {QStringLiteral("secondsPlayed"), secondsPlayed},
          {QStringLiteral("skipped"), skipped}});
}

void WorkoutSessionEvents::playbackChanged(const PlaybackState &before, const PlaybackState &after)
{
    // A step that ends held (the completion) is not resumed; a new step runs, which ends whatever held the last.
    if (before.paused() == after.paused() || !after.active)
        return;
    // Masking out the earlier causes leaves the one that brought this pause. A resume names the
    // causes held before it, since those are what was lifted. A further cause joining a pause
    // sends nothing, as paused() is true on both sides.
    if (after.paused())
        send(QStringLiteral("workoutPaused"), {{QStringLiteral("cause"), causeName(after.pausedBy & ~before.pausedBy)}});
    else
        send(QStringLiteral("workoutResumed"), {{QStringLiteral("cause"), causeName(before.pausedBy)}});
}

void WorkoutSessionEvents::completed()
{
    const WorkoutTemplateBody &body = m_workout.workoutTemplateBody;
    // What the completion screen shows: the name, the minutes the backend gives, the exercises, the area and focus.
    const QJsonObject summary{{QStringLiteral("workoutName"), body.workoutName},
                              {QStringLiteral("minutes"), body.workoutDuration},
                              {QStringLiteral("exercises"), int(m_exercises.size())},
                              {QStringLiteral("bodyArea"), body.workoutAreaOfBody},
                              {QStringLiteral("focus"), body.workoutModality}};
    send(QStringLiteral("workoutCompleted"),
         {{QStringLiteral("secondsPlayed"), m_secondsPlayed}, {QStringLiteral("exercisesCompleted"), m_completed},
          {QStringLiteral("exercisesSkipped"), m_skipped}, {QStringLiteral("summary"), summary}});
}

// The seconds of the unfinished exercise are added for this event without being stored: 75 already
// counted and 12 under way are sent as 87.
void WorkoutSessionEvents::left(const QString &where, int index, int secondsPlayed)
{
    send(QStringLiteral("workoutLeft"),
         {{QStringLiteral("where"), where}, {QStringLiteral("index"), index},
          {QStringLiteral("secondsPlayed"), m_secondsPlayed + secondsPlayed}});
}

} // namespace kinu
