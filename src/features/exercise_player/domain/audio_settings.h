#pragma once

#include "record.h"

namespace kinu {

// Which groups of sound cues a player gives; all on at first.
struct AudioSettings {
    bool audioName = true;  // the exercise's name, announced as it starts
    bool timingCues = true; // the welcome, half-way, countdown and completion sounds
    bool formTips = true;   // the spoken form tips of each exercise

    static const auto &fields()
    {
        using R = AudioSettings;
        static const auto f = std::make_tuple(required("audioName", "audio_name", &R::audioName),
                                              required("timingCues", "timing_cues", &R::timingCues),
                                              required("formTips", "form_tips", &R::formTips));
        return f;
    }
    KINU_RECORD(AudioSettings)
};

} // namespace kinu
