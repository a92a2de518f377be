/*
 * Describes the prescription data as two nested records, segments holding exercises. Each record
 * lists its members once in fields(), pairing every member with its JSON key and saying whether
 * the key is required or has a default. Code that walks the exercises as one flat list relies on
 * the segment id being copied into each of them.
 */
#pragma once

#include "exercise_cue.h"
#include "record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kinu {

// One prescribed exercise.
struct PrescribedExercise {
    int id = 0;
    QString name;
    bool isBilateral = false;
    int recommendedDuration = 0; // seconds
    // The four media members hold addresses, and an empty string means there is no such clip or
    // picture.
    QString exerciseVideo;
    QString exerciseImage;
    // The address of the form tips clip.
    QString exerciseAudioCue;
    // The address of the clip that speaks the name, not a title to display.
    QString exerciseAudioName;
    QStringList reason;
    QList<ExerciseCue> exerciseCues;
    // Stays 0 when the key is absent; prescriptionSequence overwrites it with the id of the
    // enclosing segment.
    int bodySegmentId = 0;

    static const auto &fields()
    {
        using R = PrescribedExercise;
        // Each entry gives the member's name, its JSON key and the member pointer, then the
        // default if it has one. The defaults here equal the member initialisers above, so keep
        // the two in step.
        static const auto f = std::make_tuple(
            required("id", "id", &R::id),
            required("name", "name", &R::name),
            required("isBilateral", "is_bilateral", &R::isBilateral),
            withDefault("recommendedDuration", "recommended_duration", &R::recommendedDuration, 0),
            withDefault("exerciseVideo", "exercise_video", &R::exerciseVideo, QString()),
            withDefault("exerciseImage", "exercise_image", &R::exerciseImage, QString()),
            withDefault("exerciseAudioCue", "exercise_audio_cue", &R::exerciseAudioCue, QString()),
            withDefault("exerciseAudioName", "exercise_audio_name", &R::exerciseAudioName, QString()),
            withDefault("reason", "reason", &R::reason, QStringList()),
            withDefault("exerciseCues", "exercise_cues", &R::exerciseCues, QList<ExerciseCue>{}),
            withDefault("bodySegmentId", "body_segment_id", &R::bodySegmentId, 0));
        return f;
    }
    KINU_RECORD(PrescribedExercise)
};

// One body segment and the exercises prescribed for it. The key is "prescribed_execises" (sic).
struct BodySegmentExercise {
    int bodySegmentId = 0;
    QString status;
    QString label;
    // Empty when the key is absent, so loops over it need no special case.
    QList<PrescribedExercise> prescribedExecises;

    static const auto &fields()
    {
        using R = BodySegmentExercise;
        static const auto f = std::make_tuple(
            required("bodySegmentId", "body_segment_id", &R::bodySegmentId),
            required("status", "status", &R::status),
            withDefault("label", "label", &R::label, QString()),
            withDefault("prescribedExecises", "prescribed_execises", &R::prescribedExecises, QList<PrescribedExercise>{}));
        return f;
    }
    KINU_RECORD(BodySegmentExercise)
};

} // namespace kinu
