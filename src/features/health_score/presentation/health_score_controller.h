#pragma once

#include "container.h"
#include "health_score_state.h"

#include <memory>

namespace kinu {

// The user's score and body flags. A long list of flags is first listed short: when the user has more than
// kShortListLimit flags, only the first kShortListLength are listed until setList(true).
// Built afresh for a new user id; released when no screen observes it, so coming back fetches again.
class HealthScoreController : public AsyncNotifier<HealthScoreState> {
public:
    static constexpr int kShortListLimit = 4;
    static constexpr int kShortListLength = 3;

    QCoro::Task<HealthScoreState> build(Ref &ref);

    // Lists all flags (true) or the short list (false), keeping score and total. Only a loaded state changes.
    void setList(bool all);

    // The flags listed before setList: all of them up to kShortListLimit, else the first kShortListLength.
    static QList<UserBodyFlag> shortList(const QList<UserBodyFlag> &all);

    // Both lists of the latest build; shared with the load, which fills them and may outlive this controller.
    struct FlagLists {
        QList<UserBodyFlag> all;
        QList<UserBodyFlag> shortList;
    };

private:
    std::shared_ptr<FlagLists> m_lists = std::make_shared<FlagLists>();
};

inline const NotifierProvider<HealthScoreController> healthScoreControllerProvider("healthScoreControllerProvider",
                                                                                   Lifetime::AutoDispose);

} // namespace kinu
