#pragma once

#include "record.h"

#include <QString>

namespace kinu {

// The traffic-light status of one body segment for the user.
struct UserBodyFlag {
    int bodySegmentId = 0;
    QString status; // "RED", "YELLOW" or "GREEN"
    QString label;

    static const auto &fields()
    {
        using R = UserBodyFlag;
        static const auto f = std::make_tuple(required("bodySegmentId", "body_segment_id", &R::bodySegmentId),
                                              required("status", "status", &R::status),
                                              required("label", "label", &R::label));
        return f;
    }
    KINU_RECORD(UserBodyFlag)
};

// The three statuses the module colours.
namespace body_flag_status {
inline const QString red = QStringLiteral("RED");
inline const QString yellow = QStringLiteral("YELLOW");
inline const QString green = QStringLiteral("GREEN");
} // namespace body_flag_status

// The key of the score inside the "result" of GET /api/v1/movement_health/score.
inline constexpr const char *movementHealthScoreKey = "movement_health_score";

// Reads the score from the "result" object: 0 when the key is absent or null; otherwise it must be an integer.
int movementHealthScoreFromJson(const QJsonObject &result);

} // namespace kinu
