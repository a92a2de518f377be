#pragma once

#include "record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kinu {

// One coaching cue of an exercise; shared with the prescriptions.
struct ExerciseCue {
    int id = 0;
    int exerciseId = 0;
    QString label;
    QDateTime createdAt;
    QDateTime updatedAt;

    static const auto &fields()
    {
        using R = ExerciseCue;
        static const auto f = std::make_tuple(required("id", "id", &R::id),
                                              required("exerciseId", "exercise_id", &R::exerciseId),
                                              required("label", "label", &R::label),
                                              required("createdAt", "created_at", &R::createdAt),
                                              required("updatedAt", "updated_at", &R::updatedAt));
        return f;
    }
    KINU_RECORD(ExerciseCue)
};

// The cues' labels, in order: what the player screens list as instructions.
inline QStringList cueLabels(const QList<ExerciseCue> &cues)
{
    QStringList labels;
    labels.reserve(cues.size());
    for (const ExerciseCue &cue : cues)
        labels << cue.label;
    return labels;
}

} // namespace kinu
