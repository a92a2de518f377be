#pragma once

#include "body_segment_exercise.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace kinu {

// What the prescriptions need from the backend. Fails with a KinuException carrying a message text. The argument
// is taken by value: the operation is a coroutine and must not refer to the caller's variables once it suspends.
class IExercisesRepository {
public:
    virtual ~IExercisesRepository() = default;

    // The user's body segments with the exercises prescribed for each, in the backend's order, segments without
    // exercises included. One unreadable segment or exercise fails the whole call.
    virtual QCoro::Task<QList<BodySegmentExercise>> getUserBodySegmentExercises(QString userId) = 0;
};

} // namespace kinu
