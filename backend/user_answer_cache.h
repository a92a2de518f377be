#pragma once

#include "scoring.h"
#include "storage.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace kinu::backend {

// What the per-user endpoints answer for one user, worked out once and kept until the user's values change. The
// answers are filled in by their endpoints when first asked.
struct UserAnswers {
    QList<StoredValue> latest; // the values of the user's latest submission of each assessment
    std::optional<QSet<qint64>> done;
    std::optional<HealthReport> report;
    QByteArray score;
    QByteArray flags;
    QByteArray storedValues;
    QByteArray prescriptions[2]; // without and with exclude_all_equipment
};

// The answers of the users asked for lately, on one storage connection (one serving thread). They stay right
// however the data changes: before every use the storage's change mark is read, and any change committed by
// another connection (another thread or process) drops them all; this server's own submissions drop their users'.
// When the storage has no change mark, nothing is kept.
class UserAnswerCache {
public:
    explicit UserAnswerCache(qsizetype maxUsers = 1024) : m_maxUsers(maxUsers) {}

    // The user's answers, read from `storage` when not kept or no longer current. Valid until the next call.
    UserAnswers &of(IStorage &storage, const QString &userId);
    // Called once the user's submission is committed through this server's own connection.
    void forget(const QString &userId) { m_users.remove(userId); }

private:
    qsizetype m_maxUsers;
    std::optional<qint64> m_mark;
    QHash<QString, UserAnswers> m_users;
    UserAnswers m_unkept; // the answers of the last call when nothing may be kept
};

} // namespace kinu::backend
