#pragma once

#include "assessment.h"
#include "async_value.h"
#include "available_assessment_value.h"
#include "record.h"

#include <optional>

namespace kinu {

// The submission's progress: data without a value (nothing submitted yet), loading (submitting), data true
// (submitted) or an error (the submission failed).
using SubmissionProgress = AsyncValue<std::optional<bool>>;

// "AsyncData(value: true)", "AsyncData(value: null)", "AsyncLoading()" or "AsyncError(error: <message>)".
QString textOf(const SubmissionProgress &progress);

// The taking of one assessment: the value the answer input has chosen (current), the confirmed left side (or
// the only side) and the confirmed right side, and the submission's progress. Lives in memory only, so it has
// no JSON form.
struct AssessmentConfirmState {
    SubmissionProgress value = SubmissionProgress::data(std::nullopt);
    Assessment assessment;
    std::optional<AvailableAssessmentValue> currentAvailableAssessmentValue;
    std::optional<AvailableAssessmentValue> leftAvailableAssessmentValue;
    std::optional<AvailableAssessmentValue> rightAvailableAssessmentValue;

    static const auto &fields()
    {
        using R = AssessmentConfirmState;
        static const auto f = std::make_tuple(
            required("value", "value", &R::value), required("assessment", "assessment", &R::assessment),
            optional("currentAvailableAssessmentValue", "current_available_assessment_value", &R::currentAvailableAssessmentValue),
            optional("leftAvailableAssessmentValue", "left_available_assessment_value", &R::leftAvailableAssessmentValue),
            optional("rightAvailableAssessmentValue", "right_available_assessment_value", &R::rightAvailableAssessmentValue));
        return f;
    }
    static constexpr const char *recordName = "AssessmentConfirmState";
    bool operator==(const AssessmentConfirmState &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
    template<class... A>
    AssessmentConfirmState copyWith(A &&...changes) const
    {
        return ::kinu::copyWith(*this, std::forward<A>(changes)...);
    }

    bool isSubmitting() const { return value.isLoading() || value.isRefreshing(); }
    bool isSubmitted() const { return !isSubmitting() && value.hasValue() && *value.value() == std::optional<bool>(true); }
};

} // namespace kinu
