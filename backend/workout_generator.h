#pragma once

#include "content.h"
#include "workout.h"

#include <QSet>
#include <QString>
#include <optional>

namespace kinu::backend {

// Seconds the module spends around the exercises: a 5-second title per phase and a 5-second
// preview before each exercise.
inline constexpr int phaseTitleSeconds = 5;
inline constexpr int previewSeconds = 5;

// How long a workout body plays, in seconds, as the session player runs it.
int playingSeconds(const WorkoutTemplateBody &body);

// A template's workout: its blocks in order, each exercise timed so that the whole plays for about the
// template's duration (minutes). "workout_duration" is in minutes.
WorkoutTemplateBody workoutFromTemplate(const Content &content, const TemplateEntry &entry);

// The session builder's answers.
struct WorkoutRequest {
    int durationMinutes = 20;
    std::optional<QString> areaOfBody;   // one of the attributes' "Area_of_body"; "Full Body" or none: any area
    std::optional<QString> modality;     // one of the attributes' "Modality"; none: any
    QSet<int> availableEquipment;        // exercises needing other equipment are left out
    QString userId;                      // varies the choice between users
};

// Warm-up, main block (repeated) and cool-down, filling the asked length with exercises the equipment allows,
// each block from the exercises of its role. Main: the asked focus in the area, full-body ones helping out; short of
// those it is shorter and repeats more often, and only below two exercises is it completed (after warm-up and
// cool-down have theirs) with the focus's exercises of other areas, then the area's other work. Warm-up and
// cool-down: the area's, then full-body ones, then any area's. No exercise comes twice in a workout, except that a
// block left with no unused exercise of its role takes one already in another block; a block never holds an
// exercise twice, so a small content makes it shorter (a shorter warm-up or cool-down keeps its time). Fails with
// an ApiError 404 when the area (with full-body ones) has no main exercise the equipment allows.
WorkoutTemplateBody workoutFromAttributes(const Content &content, const WorkoutRequest &request);

} // namespace kinu::backend
