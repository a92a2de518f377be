#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kinu {

// The JSON text of one submission, written by hand because the backend reads the keys in this order:
//   one-sided:  [{"user_id":"u1","assessment_values":{"12":"3"}}]
//   bilateral:  [{"user_id":"u1","assessment_values":{"7":{"left_value":"0.4","right_value":"0.6"}}}]
// A bilateral submission without a right value sends "right_value":null; a one-sided one never sends a right
// value, even when one is given.
QByteArray assessmentSubmissionBody(const QString &userId, qint64 assessmentId, const QString &leftValue,
                                    const std::optional<QString> &rightValue, bool isBilateral);

} // namespace kinu
