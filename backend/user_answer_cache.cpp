#include "user_answer_cache.h"

namespace kinu::backend {

namespace {
UserAnswers answersOf(QList<StoredValue> latest)
{
    UserAnswers answers;
    answers.latest = std::move(latest);
    return answers;
}
} // namespace

UserAnswers &UserAnswerCache::of(IStorage &storage, const QString &userId)
{
    const std::optional<qint64> mark = storage.changeMark();
    if (!mark) {
        m_users.clear();
        m_unkept = answersOf(storage.latestValues(userId));
        return m_unkept;
    }
    // Read before the values: a commit landing in between leaves the entry newer than its mark, never older, and
    // the next call sees the mark move.
    if (mark != m_mark) {
        m_users.clear();
        m_mark = mark;
    }
    if (const auto it = m_users.find(userId); it != m_users.end())
        return *it;
    // A bound on memory: when full, start again (a few hundred microseconds per user to fill it anew).
    if (m_users.size() >= m_maxUsers)
        m_users.clear();
    return *m_users.insert(userId, answersOf(storage.latestValues(userId)));
}

} // namespace kinu::backend
