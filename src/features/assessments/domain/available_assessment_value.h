#pragma once

#include "record.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kinu {

// One value the user may choose for an assessment.
struct AvailableAssessmentValue {
    int id = 0;
    QString description;
    qint64 assessmentId = 0;
    QString value;
    std::optional<QString> assessmentValueImage;
    QDateTime createdAt;
    QDateTime updatedAt;

    // id 0, description "", assessmentId 0, value "", image "" and both timestamps the current local time;
    // the slider inputs copy it with only `value` replaced.
    static AvailableAssessmentValue blank();

    static const auto &fields()
    {
        using R = AvailableAssessmentValue;
        static const auto f = std::make_tuple(required("id", "id", &R::id),
                                              required("description", "description", &R::description),
                                              required("assessmentId", "assessment_id", &R::assessmentId),
                                              required("value", "value", &R::value),
                                              optional("assessmentValueImage", "assessment_value_image", &R::assessmentValueImage),
                                              required("createdAt", "created_at", &R::createdAt),
                                              required("updatedAt", "updated_at", &R::updatedAt));
        return f;
    }
    KINU_RECORD(AvailableAssessmentValue)
};

} // namespace kinu
