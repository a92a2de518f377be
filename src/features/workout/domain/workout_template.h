/*
 * Records for pre-made workouts, for the named groups they are sorted into, and for the choices a
 * new workout can be built from. Each record's field list ties its members to their written keys
 * and says which of them have a fallback value. A category holds its templates by value, so a
 * template that fits two categories is held twice.
 */
#pragma once

#include "record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kinu {

// One pre-made workout as listed by the backend; duration in minutes.
struct WorkoutTemplate {
    qint64 id = 0;
    QString name;
    int numExercises = 0;
    QString linkToImage;
    QString modality;
    int duration = 0;
    QString areaOfBody;
    QList<int> equipmentNeeded;
    QStringList tags;
    QString description;

    static const auto &fields()
    {
        using R = WorkoutTemplate;
        // The picture, body area, equipment, tags and description fall back to empty values; the
        // other five fields are required and name no fallback.
        static const auto f = std::make_tuple(required("id", "id", &R::id),
                                              required("name", "name", &R::name),
                                              required("numExercises", "num_exercises", &R::numExercises),
                                              withDefault("linkToImage", "link_to_image", &R::linkToImage, QString()),
                                              required("modality", "modality", &R::modality),
                                              required("duration", "duration", &R::duration),
                                              withDefault("areaOfBody", "area_of_body", &R::areaOfBody, QString()),
                                              withDefault("equipmentNeeded", "equipment_needed", &R::equipmentNeeded, QList<int>{}),
                                              withDefault("tags", "tags", &R::tags, QStringList()),
                                              withDefault("description", "description", &R::description, QString()));
        return f;
    }
    KINU_RECORD(WorkoutTemplate)
};

// A named group of pre-made workouts; the host supplies name and tags, the module fills the templates.
struct WorkoutCategory {
    QString name;
    QStringList tags;
    // Has an empty fallback, so a category can be described by its name and tags before any
    // template has been matched to it.
    QList<WorkoutTemplate> workoutTemplates;

    static const auto &fields()
    {
        using R = WorkoutCategory;
        static const auto f = std::make_tuple(
            required("name", "name", &R::name),
            withDefault("tags", "tags", &R::tags, QStringList()),
            withDefault("workoutTemplates", "workout_templates", &R::workoutTemplates, QList<WorkoutTemplate>{}));
        return f;
    }
    KINU_RECORD(WorkoutCategory)
};

// The choices the backend offers for building a workout; its keys are capitalised.
struct TemplateAttributes {
    QStringList modality;
    // Kept as numbers here; the session builder turns each into an answer in the same order, so 45
    // is shown as "45 min" and sent as "45".
    QList<int> duration; // minutes
    QStringList areaOfBody;

    static const auto &fields()
    {
        using R = TemplateAttributes;
        // These keys break the snake_case habit of the other records and must be kept letter for
        // letter: "Area_of_body" has a capital only at its start. None of the three has a
        // fallback.
        static const auto f = std::make_tuple(required("modality", "Modality", &R::modality),
                                              required("duration", "Duration", &R::duration),
                                              required("areaOfBody", "Area_of_body", &R::areaOfBody));
        return f;
    }
    KINU_RECORD(TemplateAttributes)
};

} // namespace kinu
