#pragma once

#include "body_segment_exercise.h"
#include "record.h"

#include <QStringList>

#include <optional>
#include <variant>

namespace kinu {

// The two things the prescription player shows. Each is a value with equality and a text form; a player state is
// exactly one of them (PrescriptionOverviewState), matched exhaustively with std::visit.

// The exercise being played.
struct PrescribedExerciseInfo {
    PrescribedExercise prescribedExercise;

    static const auto &fields()
    {
        using R = PrescribedExerciseInfo;
        static const auto f = std::make_tuple(required("prescribedExercise", "prescribed_exercise", &R::prescribedExercise));
        return f;
    }
    static constexpr const char *recordName = "PrescribedExerciseInfo";
    bool operator==(const PrescribedExerciseInfo &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
};

// The exercise coming next, shown for `seconds` before it starts.
struct PrescribedExercisePreview {
    int seconds = 5;
    PrescribedExercise prescribedExercise;

    static const auto &fields()
    {
        using R = PrescribedExercisePreview;
        static const auto f = std::make_tuple(required("seconds", "seconds", &R::seconds),
                                              required("prescribedExercise", "prescribed_exercise", &R::prescribedExercise));
        return f;
    }
    static constexpr const char *recordName = "PrescribedExercisePreview";
    bool operator==(const PrescribedExercisePreview &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
};

using PrescriptionOverviewState = std::variant<PrescribedExerciseInfo, PrescribedExercisePreview>;

inline QString textOf(const PrescriptionOverviewState &state)
{
    return std::visit([](const auto &shown) { return shown.toString(); }, state);
}

// The exercises the player goes through, in order: those of every segment in turn, each a copy that carries its
// segment's id (the same exercise may be prescribed for two segments and then comes twice).
QList<PrescribedExercise> prescriptionSequence(const QList<BodySegmentExercise> &segments);

// The position of the exercise `exerciseId` of segment `bodySegmentId` in `sequence`; none when it is not there.
std::optional<int> indexInSequence(const QList<PrescribedExercise> &sequence, int bodySegmentId, int exerciseId);

// Every media address the player meets from the exercise at `from` on, each once, empty ones left out: that
// exercise's name clip, tips clip, video and picture first, then those of the exercises after it, in turn. The
// order is the order they are prefetched in.
QStringList mediaUrlsFrom(const QList<PrescribedExercise> &sequence, int from);

} // namespace kinu
