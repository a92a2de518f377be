#pragma once

#include "container.h"

#include <optional>

namespace kinu {

// The pre-made workout the user picked last, or none when the session builder is to generate the workout from
// its answers. Items call select() before they open the loading screen; "BUILD SESSION" resets it to none by
// invalidating the holder. Kept for the module's life.
class SelectedWorkoutId : public Notifier<std::optional<qint64>> {
public:
    std::optional<qint64> build(Ref &) { return std::nullopt; }
    void select(qint64 templateId) { setState(templateId); }
};

inline const NotifierProvider<SelectedWorkoutId> selectedWorkoutIdProvider("selectedWorkoutIdProvider", Lifetime::KeepAlive);

} // namespace kinu
