#pragma once

#include "container.h"
#include "workout.h"

#include <chrono>
#include <memory>

namespace kinu {

// The workout the loading screen has the backend generate: from the picked pre-made template, or, with none
// picked, from the session builder's answers. Waits kGenerationDelay first (on the module clock), then discards
// the builder's questions so the builder starts unanswered next time, then asks the backend.
// Released when no screen observes it; the overview and the session keep it while they show its workout.
class PlexoSessionLoadingController : public AsyncNotifier<Workout> {
public:
    static constexpr std::chrono::milliseconds kGenerationDelay{2000};

    QCoro::Task<Workout> build(Ref &ref);

private:
    // Expires when this build is superseded or the holder released: a wait that outlives it sends nothing.
    std::shared_ptr<bool> m_buildToken;
};

inline const NotifierProvider<PlexoSessionLoadingController> plexoSessionLoadingControllerProvider(
    "plexoSessionLoadingControllerProvider", Lifetime::AutoDispose);

// How many exercises the loaded workout lists (each once, whatever its block's repetitions); 0 without one.
inline const Provider<int> totalWorkoutExercisesCountProvider("totalWorkoutExercisesCountProvider", Lifetime::AutoDispose, [](Ref &ref) {
    const AsyncValue<Workout> workout = ref.watch(plexoSessionLoadingControllerProvider);
    int count = 0;
    if (workout.hasValue())
        for (const WorkoutBlock &block : workout.value()->workoutTemplateBody.workoutBlocks)
            count += int(block.workoutExercises.size());
    return count;
});

} // namespace kinu
