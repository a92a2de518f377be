/*
 * Writes one log line on the first call; a static flag makes later calls return at once.
 */
#include "spoken_audio_session.h"

#include "logging.h"

#include <utility>

namespace kinu {

void configureSpokenAudioSession()
{
    static bool logged = false;
    if (std::exchange(logged, true))
        return;
    qCInfo(lcMedia) << "no audio session to configure on this system: spoken cues share the default output";
}

} // namespace kinu
