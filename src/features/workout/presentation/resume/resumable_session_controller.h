#pragma once

#include "container.h"
#include "session_progress.h"

#include <optional>

namespace kinu {

// The unfinished workout session the start pages offer to go on with: the kept session of the current user, when
// it is younger than the store's age limit. Read again whenever the host sends new keys. A session of another user
// is neither offered nor touched; one of this user that is too old is removed.
class ResumableSessionController : public Notifier<std::optional<SessionProgress>> {
public:
    std::optional<SessionProgress> build(Ref &ref);

    // Opens the session paused where it stopped; the offer goes.
    void resume();
    // The user does not want it: the kept session is removed.
    void discard();
};

inline const NotifierProvider<ResumableSessionController> resumableSessionControllerProvider("resumableSessionControllerProvider",
                                                                                             Lifetime::AutoDispose);

} // namespace kinu
