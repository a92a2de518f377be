/*
 * Counts holds per address and signals only when a count leaves zero or returns to it.
 */
#include "video_holds.h"

namespace kinu {

void VideoHolds::hold(const QString &url)
{
    if (url.isEmpty())
        return;
    if (++m_counts[url] == 1)
        emit heldChanged(url, true);
}

void VideoHolds::letGo(const QString &url)
{
    const auto it = m_counts.find(url);
    if (it == m_counts.end())
        return;
    if (--*it > 0)
        return;
    // isHeld tests only for the key, so a count of zero must not stay.
    m_counts.erase(it);
    emit heldChanged(url, false);
}

} // namespace kinu
