/*
 * Defines the exercise record together with a table that ties each member to its name, its key and
 * the value used when the key is absent. The table is a function-local static, built once at the
 * first call of fields().
 */
#pragma once

#include "equipment.h"
#include "exercise_cue.h"
#include "record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kinu {

// Media and metadata of one exercise. Every key is optional.
struct ExerciseData {
    int id = 0;
    QString name;
    bool isBilateral = false;
    QStringList tags;
    // Stays 0 when the key is absent, so 0 can also mean that no duration was given.
    int recommendedDuration = 0;
    QString exerciseVideoUrl;
    QString exerciseImageUrl;
    QList<Equipment> exerciseEquipment;
    QList<ExerciseCue> exerciseCues;
    QString exerciseAudioCueUrl;
    QString exerciseAudioNameUrl;

    // ExerciseDataDetails.getExerciseCues: the labels of exerciseCues, in order.
    QStringList getExerciseCues() const;

    static const auto &fields()
    {
        using R = ExerciseData;
        // A new member needs an entry here too. The defaults repeat the member initialisers above,
        // so both must change together.
        static const auto f = std::make_tuple(
            withDefault("id", "id", &R::id, 0),
            withDefault("name", "name", &R::name, QString()),
            withDefault("isBilateral", "is_bilateral", &R::isBilateral, false),
            withDefault("tags", "tags", &R::tags, QStringList()),
            withDefault("recommendedDuration", "recommended_duration", &R::recommendedDuration, 0),
            withDefault("exerciseVideoUrl", "exercise_video_url", &R::exerciseVideoUrl, QString()),
            withDefault("exerciseImageUrl", "exercise_image_url", &R::exerciseImageUrl, QString()),
            withDefault("exerciseEquipment", "exercise_equipment", &R::exerciseEquipment, QList<Equipment>{}),
            withDefault("exerciseCues", "exercise_cues", &R::exerciseCues, QList<ExerciseCue>{}),
            withDefault("exerciseAudioCueUrl", "exercise_audio_cue_url", &R::exerciseAudioCueUrl, QString()),
            withDefault("exerciseAudioNameUrl", "exercise_audio_name_url", &R::exerciseAudioNameUrl, QString()));
        return f;
    }
    KINU_RECORD(ExerciseData)
};

} // namespace kinu
