/*
 * Rates a user's stored values and picks exercises for the weaker body segments. healthReport()
 * keeps the latest submission of each assessment, rates its values with valueQuality() and takes
 * the weakest as the assessment's quality. These qualities are averaged twice, over all
 * assessments for the score and per segment for the flags, which get their status from statusOf().
 * prescriptions() then works from the flags and source labels of such a report.
 */
#include "scoring.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace kinu::backend {

std::optional<double> valueQuality(const Assessment &assessment, const QString &value)
{
    if (assessment.assessmentType == QLatin1String("Video-Slider")) {
        bool ok = false;
        const double fraction = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(fraction) || fraction < 0.0 || fraction > 1.0)
            return std::nullopt;
        return fraction;
    }
    const auto &values = assessment.availableAssessmentValues;
    // Three values rate 0, 0.5 and 1. A single value rates 1, which also avoids dividing by zero.
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values.at(i).value == value)
            return values.size() == 1 ? 1.0 : double(i) / double(values.size() - 1);
    return std::nullopt;
}

QString statusOf(double quality)
{
    if (quality >= 0.65)
        return body_flag_status::green;
    if (quality >= 0.35)
        return body_flag_status::yellow;
    return body_flag_status::red;
}

HealthReport healthReport(const Content &content, const QList<StoredValue> &values)
{
    // The latest submission of each assessment holds the current values (one per side).
    QHash<qint64, qint64> latestSubmission;
    // value() gives 0 for an assessment not seen yet, so the first positive id replaces it. The
    // order of the list does not matter.
    for (const StoredValue &v : values)
        latestSubmission[v.assessmentId] = std::max(latestSubmission.value(v.assessmentId), v.submissionId);

    QMap<qint64, double> assessmentQuality; // assessment id -> the weaker side's quality
    for (const StoredValue &v : values) {
        // There is no falling back to older submissions: when the latest one holds only nulls, the
        // assessment stays unrated.
        if (v.submissionId != latestSubmission.value(v.assessmentId) || !v.value)
            continue;
        const AssessmentEntry *entry = content.assessment(v.assessmentId);
        if (!entry)
            continue;
        const std::optional<double> q = valueQuality(entry->assessment, *v.value);
        if (!q)
            continue;
        // Left 0.8 and right 0.4 give 0.4, whichever comes first.
        const auto it = assessmentQuality.find(v.assessmentId);
        if (it == assessmentQuality.end())
            assessmentQuality.insert(v.assessmentId, *q);
        else
            it.value() = std::min(it.value(), *q);
    }

    HealthReport report;
    if (assessmentQuality.isEmpty())
        return report;
    double sum = 0;
    QMap<int, QList<double>> perSegment;
    for (auto it = assessmentQuality.cbegin(); it != assessmentQuality.cend(); ++it) {
        sum += it.value();
        // Not null: the loop above stored only ids that the content knows.
        const AssessmentEntry *entry = content.assessment(it.key());
        for (int segment : entry->bodySegmentIds) {
            perSegment[segment].append(it.value());
            report.segmentSources[segment].append(entry->assessment.label);
        }
    }
    // Each assessment counts once, however many segments it covers. Qualities of 0.5 and 0.25 give
    // 37.5, which lround() takes to 38.
    report.score = std::clamp(int(std::lround(100.0 * sum / assessmentQuality.size())), 0, 100);
    for (const BodySegment &segment : content.bodySegments()) {
        const auto it = perSegment.constFind(segment.id);
        // A segment that no assessment rated gets no flag, rather than a bad one.
        if (it == perSegment.cend())
            continue;
        double segmentSum = 0;
        for (double q : it.value())
            segmentSum += q;
        const double quality = segmentSum / it.value().size();
        report.segmentQuality.insert(segment.id, quality);
        report.flags.append(UserBodyFlag{segment.id, statusOf(quality), segment.label});
    }
    return report;
}

QList<BodySegmentExercise> prescriptions(const Content &content, const HealthReport &report, bool excludeAllEquipment, int perSegment)
{
    QList<UserBodyFlag> weak;
    for (const UserBodyFlag &flag : report.flags)
        if (flag.status != body_flag_status::green)
            weak.append(flag);
    // true sorts before false, so RED comes first. The sort must be stable to keep the report's
    // order within each status.
    std::stable_sort(weak.begin(), weak.end(), [](const UserBodyFlag &a, const UserBodyFlag &b) {
        return (a.status == body_flag_status::red) > (b.status == body_flag_status::red);
    });

    QList<BodySegmentExercise> out;
    for (const UserBodyFlag &flag : weak) {
        BodySegmentExercise segment{flag.bodySegmentId, flag.status, flag.label, {}};
        const QString reason = QStringLiteral("%1 rated %2 by %3")
                                   .arg(flag.label, flag.status, report.segmentSources.value(flag.bodySegmentId).join(QStringLiteral(", ")));
        // The first matching exercises in the content's order are taken, so that order is their
        // priority.
        for (const ExerciseEntry &e : content.exercises()) {
            if (segment.prescribedExecises.size() >= perSegment)
                break;
            if (!e.bodySegmentIds.contains(flag.bodySegmentId) || (excludeAllEquipment && e.needsEquipment()))
                continue;
            const ExerciseData &d = e.data;
            segment.prescribedExecises.append(PrescribedExercise{d.id, d.name, d.isBilateral, d.recommendedDuration, d.exerciseVideoUrl,
                                                                 d.exerciseImageUrl, d.exerciseAudioCueUrl, d.exerciseAudioNameUrl,
                                                                 QStringList{reason}, d.exerciseCues, flag.bodySegmentId});
        }
        // Appended even when no exercise fits, so that the weak segment still shows up with an
        // empty list.
        out.append(segment);
    }
    return out;
}

} // namespace kinu::backend
