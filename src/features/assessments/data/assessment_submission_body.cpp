#include "assessment_submission_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kinu {

namespace {

// A JSON string literal with Qt's own escaping (quotes, backslashes, control characters), so that no user text
// can break out of its place in the hand-written body.
QByteArray jsonString(const QString &text)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2); // drop the surrounding [ ]
}

} // namespace

QByteArray assessmentSubmissionBody(const QString &userId, qint64 assessmentId, const QString &leftValue,
                                    const std::optional<QString> &rightValue, bool isBilateral)
{
    QByteArray answer;
    if (isBilateral) {
        answer = "{\"left_value\":" + jsonString(leftValue)
            + ",\"right_value\":" + (rightValue ? jsonString(*rightValue) : QByteArray("null")) + '}';
    } else {
        answer = jsonString(leftValue);
    }
    return "[{\"user_id\":" + jsonString(userId) + ",\"assessment_values\":{"
        + jsonString(QString::number(assessmentId)) + ':' + answer + "}}]";
}

} // namespace kinu
