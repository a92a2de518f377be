#pragma once

#include "playback_state.h"
#include "workout.h"

#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

namespace kinu {

class Container;
class ModuleEvents;

// What the host hears of one workout session (ModuleEvents), from the session controller, one call per fact:
// started or taken up again, each exercise done (played out or skipped), paused and resumed with who did it,
// completed with what the completion screen shows, or left. It keeps the session's running totals.
class WorkoutSessionEvents {
public:
    void attach(Container &container, const Workout &workout, const QList<WorkoutExercise> &exercises);

    // `templateId`: the pre-made workout it was generated from; none when the session builder made it.
    void started(std::optional<qint64> templateId);
    void resumedFromSaved(int index, const QString &step, int secondsLeft);
    void exerciseDone(int index, int secondsPlayed, bool skipped);
    void playbackChanged(const PlaybackState &before, const PlaybackState &after);
    void completed();
    // `where`: "dialog" (the leave dialog) or "back" (back from the first phase title); `secondsPlayed` of the
    // exercise under way, if one is.
    void left(const QString &where, int index, int secondsPlayed);

private:
    QJsonObject workoutFields() const;
    void send(const QString &type, QJsonObject fields) const;

    std::shared_ptr<ModuleEvents> m_events;
    Workout m_workout;
    QList<WorkoutExercise> m_exercises;
    int m_secondsPlayed = 0;
    int m_completed = 0;
    int m_skipped = 0;
};

} // namespace kinu
