#pragma once

#include "record.h"
#include "user_body_flag.h"

#include <QList>

namespace kinu {

// What the health score screen shows: the score and the flags listed now, which are either all of the user's
// flags or the short list (see HealthScoreController), and how many flags the user has in all.
struct HealthScoreState {
    int score = 0; // 0..100
    QList<UserBodyFlag> userBodyFlags;
    int totalBodyFlags = 0;

    static const auto &fields()
    {
        using R = HealthScoreState;
        static const auto f = std::make_tuple(required("score", "score", &R::score),
                                              required("userBodyFlags", "user_body_flags", &R::userBodyFlags),
                                              required("totalBodyFlags", "total_body_flags", &R::totalBodyFlags));
        return f;
    }
    KINU_RECORD(HealthScoreState)
};

} // namespace kinu
