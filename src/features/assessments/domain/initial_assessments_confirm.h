#pragma once

#include "assessment.h"
#include "record.h"

#include <optional>

namespace kinu {

// What the assessment screens hand to each other to take an assessment. Travels with the
// navigation, never as JSON: equality, hash, text form and copyWith only.
struct InitialAssessmentsConfirm {
    Assessment assessment;
    std::optional<Assessment> primaryAssessment;
    std::optional<Assessment> nextAssessment;

    static const auto &fields()
    {
        using R = InitialAssessmentsConfirm;
        static const auto f = std::make_tuple(required("assessment", "assessment", &R::assessment),
                                              optional("primaryAssessment", "primary_assessment", &R::primaryAssessment),
                                              optional("nextAssessment", "next_assessment", &R::nextAssessment));
        return f;
    }
    static constexpr const char *recordName = "InitialAssessmentsConfirm";
    bool operator==(const InitialAssessmentsConfirm &) const = default;
    QString toString() const { return ::kinu::textForm(*this); }
    template<class... A>
    InitialAssessmentsConfirm copyWith(A &&...changes) const
    {
        return ::kinu::copyWith(*this, std::forward<A>(changes)...);
    }
};

} // namespace kinu
