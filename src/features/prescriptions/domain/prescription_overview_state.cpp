/*
 * Flattens the segments into one playing order and answers questions about it: where an exercise
 * stands and which media are needed from a position on.
 */
#include "prescription_overview_state.h"

#include <algorithm>

namespace kinu {

QList<PrescribedExercise> prescriptionSequence(const QList<BodySegmentExercise> &segments)
{
    QList<PrescribedExercise> sequence;
    // If segments 7 and 9 both prescribe exercise 3, the result holds it twice, as (7, 3) and (9,
    // 3), which is why the lookup below compares both ids.
    for (const BodySegmentExercise &segment : segments)
        for (const PrescribedExercise &exercise : segment.prescribedExecises)
            sequence << exercise.copyWith(&PrescribedExercise::bodySegmentId, segment.bodySegmentId);
    return sequence;
}

std::optional<int> indexInSequence(const QList<PrescribedExercise> &sequence, int bodySegmentId, int exerciseId)
{
    for (qsizetype i = 0; i < sequence.size(); ++i)
        if (sequence.at(i).bodySegmentId == bodySegmentId && sequence.at(i).id == exerciseId)
            return int(i);
    return std::nullopt;
}

QStringList mediaUrlsFrom(const QList<PrescribedExercise> &sequence, int from)
{
    QStringList urls;
    // A negative start counts as 0, and one past the end gives an empty list.
    for (qsizetype i = std::max(from, 0); i < sequence.size(); ++i) {
        const PrescribedExercise &e = sequence.at(i);
        for (const QString &url : {e.exerciseAudioName, e.exerciseAudioCue, e.exerciseVideo, e.exerciseImage})
            if (!url.isEmpty() && !urls.contains(url))
                urls << url;
    }
    return urls;
}

} // namespace kinu
