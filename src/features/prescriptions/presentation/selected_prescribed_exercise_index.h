#pragma once

#include "container.h"

#include <optional>

namespace kinu {

// The exercise picked last on the prescriptions screen: the one entry "segment id -> exercise id", both absent
// until the first pick. An exercise is known by both ids, since one exercise may be prescribed for two segments.
struct PrescribedExerciseSelection {
    std::optional<int> bodySegmentId;
    std::optional<int> exerciseId;

    bool operator==(const PrescribedExerciseSelection &) const = default;
    bool isMade() const { return bodySegmentId.has_value() && exerciseId.has_value(); }
};

// Written by the prescriptions list at every tap, observed by the player. Kept for the module's life.
class SelectedPrescribedExerciseIndex : public Notifier<PrescribedExerciseSelection> {
public:
    PrescribedExerciseSelection build(Ref &) { return {}; }
    void select(int bodySegmentId, int exerciseId) { setState({bodySegmentId, exerciseId}); }
};

inline const NotifierProvider<SelectedPrescribedExerciseIndex> selectedPrescribedExerciseIndexProvider(
    "selectedPrescribedExerciseIndexProvider", Lifetime::KeepAlive);

} // namespace kinu
