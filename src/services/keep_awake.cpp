/*
 * Counts overlapping holds, so only the first and the last switch the screen.
 */
#include "keep_awake.h"

#include "logging.h"

namespace kinu {

void KeepAwake::acquire()
{
    if (++m_holds == 1)
        setScreenAwake(true);
}

void KeepAwake::release()
{
    // Below zero, the next acquire would reach 0, not 1, and switch nothing.
    if (m_holds == 0) {
        qCDebug(lcDevice) << "keep-awake released without a hold";
        return;
    }
    if (--m_holds == 0)
        setScreenAwake(false);
}

} // namespace kinu
