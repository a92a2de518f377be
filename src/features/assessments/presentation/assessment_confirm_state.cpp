/*
 * Writes progress as text. An error is tested first, so it wins over loading, and the value is
 * read only when neither applies.
 */
#include "assessment_confirm_state.h"

namespace kinu {

QString textOf(const SubmissionProgress &progress)
{
    if (progress.hasError())
        return QStringLiteral("AsyncError(error: %1)").arg(progress.errorMessage());
    if (progress.isLoading() || progress.isRefreshing())
        return QStringLiteral("AsyncLoading()");
    const std::optional<bool> &submitted = *progress.value();
    return QStringLiteral("AsyncData(value: %1)").arg(submitted ? textOf(*submitted) : QStringLiteral("null"));
}

} // namespace kinu
