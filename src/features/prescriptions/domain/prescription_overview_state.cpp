#include "prescription_overview_state.h"

namespace kinu {

QList<PrescribedExercise> prescriptionSequence(const QList<BodySegmentExercise> &segments)
{
    QList<PrescribedExercise> sequence;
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

} // namespace kinu
