#pragma once

#include "exercises_repository.h"
#include "kinu_exception.h"

#include <QStringList>

namespace kinu::testing {

// Serves the segments it holds (or fails with `failure` when it is set) and remembers for whom it was asked.
class FakeExercisesRepository final : public IExercisesRepository {
public:
    QList<BodySegmentExercise> segments;
    QString failure;
    QStringList askedFor;

    QCoro::Task<QList<BodySegmentExercise>> getUserBodySegmentExercises(QString userId) override
    {
        askedFor << userId;
        const QString failWith = failure;
        const QList<BodySegmentExercise> answer = segments;
        if (!failWith.isEmpty())
            throw KinuException(failWith);
        co_return answer;
    }
};

} // namespace kinu::testing
