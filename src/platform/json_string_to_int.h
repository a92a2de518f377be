#pragma once

#include "record.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kinu {

// A codec for integer fields that the backend may send as a number or as text, for use in a
// fields() table: `required<JsonStringToInt>("exerciseId", "exercise_id", &WorkoutExercise::exerciseId)`.
//  - from JSON: a number (whole or real) truncated toward zero; otherwise it must be text, giving its decimal
//    value, or 0 when the text is not a decimal integer (surrounding blanks are ignored, a sign is allowed);
//  - to JSON: the integer's decimal text.
struct JsonStringToInt {
    static int read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (v.isDouble()) {
            const double d = std::trunc(v.toDouble());
            if (!std::isfinite(d) || d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
                ctx.fail(QStringLiteral("is out of the integer range: %1").arg(v.toDouble()));
            return static_cast<int>(d);
        }
        if (!v.isString())
            ctx.wrongType("an integer or a text", v);
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = v.toString().trimmed();
        if (!decimal.match(text).hasMatch())
            return 0;
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        return ok ? value : 0;
    }
    static QJsonValue write(int v) { return QString::number(v); }
};

} // namespace kinu
