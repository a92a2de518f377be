/*
 * Builds small records whose texts, addresses and value ids follow from the ids passed in, so a
 * test can work out what to expect without a fixture. A primary is assembled from plain sample
 * assessments, and these from sample values. All of them carry one fixed time, so equal arguments
 * give equal records.
 */
#pragma once

// Small assessments for the controller and view-model tests.

#include "assessment.h"
#include "user_assessment_value.h"

namespace kinu::testing {

// Fixed and in UTC, so results don't depend on the machine's clock or time zone.
inline QDateTime sampleTime() { return QDateTime(QDate(2024, 3, 1), QTime(10, 15), Qt::UTC); }

inline AvailableAssessmentValue sampleValue(int id, int assessmentId, const QString &value)
{
    return AvailableAssessmentValue{id, QStringLiteral("Value ") + value, assessmentId, value,
                                    QStringLiteral("http://x/v%1.png").arg(id), sampleTime(), sampleTime()};
}

inline Assessment sampleAssessment(int id, const QString &type = QStringLiteral("Multiple Choice"), bool bilateral = false)
{
    Assessment a;
    a.id = id;
    a.partnerId = 1;
    a.label = QStringLiteral("Assessment %1").arg(id);
    a.assessmentThumbnail = QStringLiteral("http://x/t%1.png").arg(id);
    a.assessmentVideo = QStringLiteral("http://x/a%1.mp4").arg(id);
    a.assessmentType = type;
    a.cues = QStringList{QStringLiteral("Cue one of %1").arg(id), QStringLiteral("Cue two")};
    a.description = QStringLiteral("Description %1").arg(id);
    a.createdAt = a.updatedAt = sampleTime();
    // Assessment 7 gets the values 70, 71 and 72, so value ids of different assessments don't
    // collide.
    a.availableAssessmentValues = {sampleValue(id * 10, id, "a"), sampleValue(id * 10 + 1, id, "b"), sampleValue(id * 10 + 2, id, "c")};
    a.isBilateral = bilateral;
    return a;
}

// A primary whose sub-assessments have these ids and orders, listed in the given order.
inline Assessment samplePrimary(int id, const QList<std::pair<int, int>> &subIdsAndOrders)
{
    Assessment primary = sampleAssessment(id);
    for (const auto &[subId, order] : subIdsAndOrders) {
        Assessment sub = sampleAssessment(subId);
        sub.subAssessmentOrder = order;
        // Links the sub-assessment back to its primary; the primary's own link stays unset.
        sub.primaryAssessmentId = id;
        primary.subAssessments.append(sub);
    }
    return primary;
}

inline UserAssessmentValue storedValue(int id, int assessmentId)
{
    return UserAssessmentValue{id, QStringLiteral("u1"), 4, 1, assessmentId, QStringLiteral("3"), sampleTime(), sampleTime()};
}

} // namespace kinu::testing
