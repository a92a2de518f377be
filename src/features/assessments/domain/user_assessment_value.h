/*
 * Describes one stored answer as a plain record, with a single table that pairs each member with
 * its name and its underscore key.
 */
#pragma once

#include "record.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kinu {

// One value the user has stored for an assessment; one of them marks the assessment done.
struct UserAssessmentValue {
    qint64 id = 0;
    QString userId;
    int kinuUserId = 0;
    int partnerId = 0;
    qint64 assessmentId = 0;
    // The one member that may be absent; an empty string counts as a present value, not as none.
    std::optional<QString> value;
    QDateTime createdAt;
    QDateTime updatedAt;

    static const auto &fields()
    {
        using R = UserAssessmentValue;
        // Built on the first call and shared by later ones. A member added to the struct needs its
        // own entry here to be part of the table.
        static const auto f = std::make_tuple(required("id", "id", &R::id),
                                              required("userId", "user_id", &R::userId),
                                              required("kinuUserId", "kinu_user_id", &R::kinuUserId),
                                              required("partnerId", "partner_id", &R::partnerId),
                                              required("assessmentId", "assessment_id", &R::assessmentId),
                                              optional("value", "value", &R::value),
                                              required("createdAt", "created_at", &R::createdAt),
                                              required("updatedAt", "updated_at", &R::updatedAt));
        return f;
    }
    KINU_RECORD(UserAssessmentValue)
};

} // namespace kinu
