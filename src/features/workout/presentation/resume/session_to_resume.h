#pragma once

#include "container.h"
#include "session_progress.h"

#include <optional>

namespace kinu {

// The kept session the user chose to go on with, handed to the session when its screen opens; the session takes
// it (and the holder is empty again), so a later session starts from its first step. Kept for the module's life.
class SessionToResume : public Notifier<std::optional<SessionProgress>> {
public:
    std::optional<SessionProgress> build(Ref &) { return std::nullopt; }
    void offer(const SessionProgress &progress) { setState(progress); }
    std::optional<SessionProgress> take()
    {
        std::optional<SessionProgress> taken = state();
        if (taken)
            setState(std::nullopt);
        return taken;
    }
};

inline const NotifierProvider<SessionToResume> sessionToResumeProvider("sessionToResumeProvider", Lifetime::KeepAlive);

} // namespace kinu
