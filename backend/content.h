#pragma once

#include "assessment.h"
#include "equipment.h"
#include "exercise_data.h"
#include "record.h"
#include "workout_template.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kinu::backend {

// A body segment of the seed content (backend-only record).
struct BodySegment {
    int id = 0;
    QString label;
    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("id", "id", &BodySegment::id),
                                              required("label", "label", &BodySegment::label));
        return f;
    }
    KINU_RECORD(BodySegment)
};

// An assessment with what only the backend knows of it: the body segments it rates.
struct AssessmentEntry {
    Assessment assessment;   // as served (sub-assessments nested, sorted by the seed's list order)
    QList<int> bodySegmentIds;
};

// The blocks of a built workout an exercise suits, as a trainer would place it: warm-up (mobility and
// activation), main (work of its modalities) and cool-down (stretches and breathing). Seed names: "warm_up",
// "main", "cool_down".
enum class ExerciseRole { WarmUp, Main, CoolDown };

// An exercise with its selection metadata.
struct ExerciseEntry {
    ExerciseData data;
    QList<int> bodySegmentIds;
    QString areaOfBody;        // one of the attributes' "Area_of_body"
    QStringList modalities;    // among the attributes' "Modality"
    QString exerciseType;
    QList<ExerciseRole> roles;  // never empty
    bool needsEquipment() const { return !data.exerciseEquipment.isEmpty(); }
    bool hasRole(ExerciseRole role) const { return roles.contains(role); }
};

// One phase of a template's plan: a name, a repetition count and exercise ids in order.
struct BlockPlan {
    QString blockName;
    int numberOfRepetitions = 1;
    QString blockDescription;
    QList<int> exerciseIds;
};

struct TemplateEntry {
    WorkoutTemplate workoutTemplate;
    QList<BlockPlan> blocks;
};

// One media file the seed content refers to, for scripts/gen-media.
struct MediaItem {
    QString kind; // "video", "image" or "speech"
    QString path; // relative to the media directory
    QString text; // what is drawn or spoken
};

// The static content: parsed once at start from the seed JSON files, with the domain records' decoders.
class Content {
public:
    // Reads assessments.json, body_segments.json, exercises.json, equipment.json, workout_templates.json and
    // template_attributes.json from `dir` (":/seed" for the compiled-in files). Fails with a KinuException naming
    // the file and what is wrong, also when references between files do not resolve.
    static Content load(const QString &dir);

    // Turns every relative media path into publicUrl + "/media/" + path (absolute URLs are kept).
    void resolveMedia(const QUrl &publicUrl);
    // The media files the content refers to (before resolveMedia).
    QList<MediaItem> mediaManifest() const;

    const QList<AssessmentEntry> &assessments() const { return m_assessments; } // the top-level ones, in order
    const AssessmentEntry *assessment(qint64 id) const;                            // any, sub-assessments too
    const QList<BodySegment> &bodySegments() const { return m_segments; }
    const BodySegment *bodySegment(int id) const;
    const QList<ExerciseEntry> &exercises() const { return m_exercises; }
    const ExerciseEntry *exercise(int id) const;
    const QList<Equipment> &equipment() const { return m_equipment; }
    const QList<TemplateEntry> &templates() const { return m_templates; }
    const TemplateEntry *workoutTemplate(qint64 id) const;
    const TemplateAttributes &attributes() const { return m_attributes; }
    int partnerId() const { return m_partnerId; }

private:
    void validate();

    QList<AssessmentEntry> m_assessments;
    QHash<qint64, AssessmentEntry> m_assessmentById; // every assessment, sub-assessments too
    QList<BodySegment> m_segments;
    QList<ExerciseEntry> m_exercises;
    QHash<int, qsizetype> m_exerciseIndex;
    QList<Equipment> m_equipment;
    QList<TemplateEntry> m_templates;
    TemplateAttributes m_attributes;
    int m_partnerId = 1;
};

} // namespace kinu::backend
