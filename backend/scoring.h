#pragma once

#include "body_segment_exercise.h"
#include "content.h"
#include "storage.h"
#include "user_body_flag.h"

#include <QList>
#include <QMap>
#include <optional>

namespace kinu::backend {

// How a submitted value rates, from 0 (poor) to 1 (good):
//  - "Video-Slider": the value is the fraction of the video reached, "0.0" to "1.0";
//  - the other types: the position of the value among the assessment's values, which the seed lists from
//    poorest to best (first 0, last 1).
// nullopt when the value does not belong to the assessment.
std::optional<double> valueQuality(const Assessment &assessment, const QString &value);

// The user's standing, derived from the latest submission of each assessment.
struct HealthReport {
    int score = 0;                      // 0..100; 0 without any value
    QList<UserBodyFlag> flags;          // one per body segment rated by at least one assessed assessment, by id
    QMap<int, double> segmentQuality;   // body segment id -> 0..1
    QMap<int, QStringList> segmentSources; // body segment id -> labels of the assessments that rated it
};

// Statuses: GREEN from 0.65, YELLOW from 0.35, RED below.
QString statusOf(double quality);

HealthReport healthReport(const Content &content, const QList<StoredValue> &values);

// The exercises of the user's weaker segments (RED first, then YELLOW), at most `perSegment` each;
// with excludeAllEquipment only exercises that need no equipment at all.
QList<BodySegmentExercise> prescriptions(const Content &content, const HealthReport &report, bool excludeAllEquipment,
                                         int perSegment = 4);

} // namespace kinu::backend
