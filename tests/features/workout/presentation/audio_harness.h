#pragma once

// The workout session's cue player on fake players, with its switches (see CueHarness).

#include "features/exercise_player/presentation/cue_harness.h"

#include "audio_player_controller.h"

namespace kinu::testing {

struct AudioHarness : CueHarness {
    using CueHarness::CueHarness;

    AudioPlayerController &controller() { return container->notifier(audioPlayerControllerProvider); }
    AsyncValue<bool> state() { return container->read(audioPlayerControllerProvider); }
    AudioSettingsController &settings() { return container->notifier(audioSettingsControllerProvider); }

    // Sets the controller up and lets the bundled sounds load.
    AudioPlayerController &ready()
    {
        AudioPlayerController &audioController = controller();
        clock->advance(std::chrono::seconds(10));
        return audioController;
    }
};

} // namespace kinu::testing
