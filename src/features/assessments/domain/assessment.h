#pragma once

#include "available_assessment_value.h"
#include "record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>

namespace kinu {

// One assessment as the backend describes it. A primary assessment carries its sub-assessments,
// each a full Assessment naming its primary and placed by subAssessmentOrder.
struct Assessment {
    qint64 id = 0;
    int partnerId = 0;
    QString label;
    QString assessmentThumbnail;
    QString assessmentVideo;
    QString assessmentType;
    QStringList cues;
    QString description;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<AvailableAssessmentValue> availableAssessmentValues;
    bool isBilateral = false;
    bool hasUserData = false;
    QString assessmentQuestion;
    QString answeringDirections;
    int subAssessmentOrder = 0;
    std::optional<qint64> primaryAssessmentId;
    QList<Assessment> subAssessments;

    static const auto &fields()
    {
        using R = Assessment;
        static const auto f = std::make_tuple(
            required("id", "id", &R::id),
            required("partnerId", "partner_id", &R::partnerId),
            required("label", "label", &R::label),
            withDefault("assessmentThumbnail", "assessment_thumbnail", &R::assessmentThumbnail, QString()),
            withDefault("assessmentVideo", "assessment_video", &R::assessmentVideo, QString()),
            withDefault("assessmentType", "assessment_type", &R::assessmentType, QString()),
            required("cues", "cues", &R::cues),
            required("description", "description", &R::description),
            required("createdAt", "created_at", &R::createdAt),
            required("updatedAt", "updated_at", &R::updatedAt),
            required("availableAssessmentValues", "available_assessment_values", &R::availableAssessmentValues),
            required("isBilateral", "is_bilateral", &R::isBilateral),
            withDefault("hasUserData", "has_user_data", &R::hasUserData, false),
            withDefault("assessmentQuestion", "assessment_question", &R::assessmentQuestion, QString()),
            withDefault("answeringDirections", "answering_directions", &R::answeringDirections, QString()),
            withDefault("subAssessmentOrder", "sub_assessment_order", &R::subAssessmentOrder, 0),
            optional("primaryAssessmentId", "primary_assessment_id", &R::primaryAssessmentId),
            withDefault("subAssessments", "sub_assessments", &R::subAssessments, QList<Assessment>{}));
        return f;
    }
    KINU_RECORD(Assessment)
};

// An Assessment holds Assessments. Asked here, right after the definition, whether Assessment compares by value,
// the compiler answers before anything asks about QList<Assessment> (whose == depends on the answer), in every
// file that includes this header, whatever it includes next.
static_assert(std::equality_comparable<Assessment>, "Assessment must compare by value");

} // namespace kinu
