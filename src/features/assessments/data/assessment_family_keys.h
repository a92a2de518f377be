#pragma once

// Include this first (instead of assessment.h) wherever Assessments are compared or an assessment or its id
// keys a family of holders. It settles two questions of name lookup that otherwise depend on include order:
//
// 1. An Assessment holds a list of Assessments. Qt allows == on QList<T> only when T has ==, and g++ answers
//    that once per translation unit. Asked first through QList<Assessment>, the question about Assessment is
//    still open while Assessment's own == is being checked, so the answer is "no" and it sticks: every later
//    comparison of two lists (a holder's state) fails to compile. Asking about Assessment itself first settles
//    it the right way.
// 2. A family key is hashed by an unqualified qHash inside namespace kinu, looked up where container.h defines
//    it. record.h's kinu::qHash for records hides Qt's qHash(int) there, so an int key (an assessment id) finds
//    no hash; Qt's generic qHash must not be visible either, or a record key becomes ambiguous. So record.h
//    comes before container.h, and kinu gets its own qHash for int keys.

#include "assessment.h"

#include <QHashFunctions>

#include <concepts>

namespace kinu {
inline size_t qHash(int key, size_t seed) noexcept
{
    return ::qHash(key, seed);
}
} // namespace kinu

#include "container.h"

static_assert(std::equality_comparable<kinu::Assessment>, "Assessment must compare by value");
