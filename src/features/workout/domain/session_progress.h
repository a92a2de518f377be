#pragma once

#include "record.h"
#include "workout.h"

#include <QDateTime>
#include <QString>

namespace kinu {

// Where an unfinished workout session stands, as the device keeps it so the user can go on after an interruption:
// the workout as generated, the step under way with the seconds it has left, whether it was paused, whose session
// it is and when it was written. Nothing secret is in it (no key, no token).
struct SessionProgress {
    // The form of the kept files: 2 keeps the position in a file of its own; 1, everything in one file, is still
    // read. A file of another form is not.
    static constexpr int kFormat = 2;
    static constexpr int kFormerFormat = 1;
    // The steps a session can be resumed on; the completion is never kept.
    static inline const QString kPhase = QStringLiteral("phase");
    static inline const QString kComingUp = QStringLiteral("comingUp");
    static inline const QString kExercise = QStringLiteral("exercise");

    int format = kFormat;
    QString userId;
    Workout workout;
    int exerciseIndex = 0; // in the session's playing order (sessionExercises)
    QString step;
    int secondsLeft = 0;
    bool paused = false;
    QDateTime savedAt;

    static const auto &fields()
    {
        using R = SessionProgress;
        static const auto f = std::make_tuple(
            required("format", "format", &R::format), required("userId", "user_id", &R::userId),
            required("workout", "workout", &R::workout), required("exerciseIndex", "exercise_index", &R::exerciseIndex),
            required("step", "step", &R::step), required("secondsLeft", "seconds_left", &R::secondsLeft),
            required("paused", "paused", &R::paused), required("savedAt", "saved_at", &R::savedAt));
        return f;
    }
    KINU_RECORD(SessionProgress)

    // Why this progress cannot be resumed (another form, an unknown step, a position outside the workout, seconds
    // outside the step, no user), or empty when it can. Phase titles and previews last `stepSeconds`.
    QString problem(int stepSeconds) const;
};

// The time the rest of the session takes from where `progress` stands: what is left of the step under way, then
// every later step (phase titles and previews of `stepSeconds`, each exercise for its duration).
int secondsToFinish(const SessionProgress &progress, int stepSeconds);

// "12 min left"; under a minute, "1 min left".
QString timeLeftText(int seconds);

} // namespace kinu
