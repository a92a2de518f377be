#pragma once

#include "user_body_flag.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace kinu {

// What the health score screen needs from the backend. Both operations send the user id as the query parameter
// "user_id" and fail with a KinuException carrying a message text. Arguments are taken by value: the operations
// are coroutines and must not refer to the caller's variables once they suspend.
class IHealthScoreRepository {
public:
    virtual ~IHealthScoreRepository() = default;

    // The movement health score; 0 when the backend has none for the user.
    virtual QCoro::Task<int> getUserHealthScore(QString userId) = 0;
    // One flag per body segment, in the backend's order; one unreadable flag fails the whole call.
    virtual QCoro::Task<QList<UserBodyFlag>> getUserBodyFlags(QString userId) = 0;
};

} // namespace kinu
