#pragma once

#include "record.h"
#include "workout.h"

#include <variant>

namespace kinu {

// The four steps of a workout session. Each is a value with equality and a text form; a session state is exactly
// one of them (WorkoutSessionState), matched exhaustively with std::visit.

// The title of a phase, shown for `seconds` before its first exercise's preview.
struct ShowPhase {
    int seconds = 5;
    int currentBlock = 1; // 1-based
    int totalBlocks = 0;
    WorkoutBlock block;

    static const auto &fields()
    {
        using R = ShowPhase;
        static const auto f = std::make_tuple(required("seconds", "seconds", &R::seconds), required("currentBlock", "current_block", &R::currentBlock),
                                              required("totalBlocks", "total_blocks", &R::totalBlocks), required("block", "block", &R::block));
        return f;
    }
    static constexpr const char *recordName = "ShowPhase";
    bool operator==(const ShowPhase &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
};

// The preview of the exercise about to start.
struct ComingUp {
    int seconds = 5;
    WorkoutExercise workoutExercise;
    Workout workout;
    int currentNumberExercise = 1; // 1-based
    int totalExercises = 0;

    static const auto &fields()
    {
        using R = ComingUp;
        static const auto f = std::make_tuple(
            required("seconds", "seconds", &R::seconds), required("workoutExercise", "workout_exercise", &R::workoutExercise),
            required("workout", "workout", &R::workout), required("currentNumberExercise", "current_number_exercise", &R::currentNumberExercise),
            required("totalExercises", "total_exercises", &R::totalExercises));
        return f;
    }
    static constexpr const char *recordName = "ComingUp";
    bool operator==(const ComingUp &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
};

// The exercise itself, for its duration.
struct ShowExercise {
    WorkoutExercise workoutExercise;
    Workout workout;
    int movesToGo = 0; // exercises after this one
    int currentNumberExercise = 1;
    int totalExercises = 0;
    QString currentBlocName;

    static const auto &fields()
    {
        using R = ShowExercise;
        static const auto f = std::make_tuple(
            required("workoutExercise", "workout_exercise", &R::workoutExercise), required("workout", "workout", &R::workout),
            required("movesToGo", "moves_to_go", &R::movesToGo), required("currentNumberExercise", "current_number_exercise", &R::currentNumberExercise),
            required("totalExercises", "total_exercises", &R::totalExercises), required("currentBlocName", "current_bloc_name", &R::currentBlocName));
        return f;
    }
    static constexpr const char *recordName = "ShowExercise";
    bool operator==(const ShowExercise &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
};

// The end of the session.
struct SessionComplete {
    int seconds = 5;
    Workout workout;
    int totalExercises = 0;

    static const auto &fields()
    {
        using R = SessionComplete;
        static const auto f = std::make_tuple(required("seconds", "seconds", &R::seconds), required("workout", "workout", &R::workout),
                                              required("totalExercises", "total_exercises", &R::totalExercises));
        return f;
    }
    static constexpr const char *recordName = "SessionComplete";
    bool operator==(const SessionComplete &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
};

using WorkoutSessionState = std::variant<ShowPhase, ComingUp, ShowExercise, SessionComplete>;

inline QString textOf(const WorkoutSessionState &state)
{
    return std::visit([](const auto &step) { return step.toString(); }, state);
}

// The session's exercises in playing order: each block's list as many times as the block repeats, each entry
// carrying its block's name.
QList<WorkoutExercise> sessionExercises(const Workout &workout);

} // namespace kinu
