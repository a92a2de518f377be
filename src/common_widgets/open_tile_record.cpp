/*
 * Updates the list of open tiles after a tap, reading the tile's already toggled state.
 */
#include "open_tile_record.h"

#include "expanded_tile_controller.h"

namespace kinu {

void OpenTileRecord::tileTapped(ExpandedTileController &tile, bool enabled)
{
    if (!enabled)
        return;
    const qsizetype openBefore = m_open.size();
    if (tile.isOpen()) {
        // A limit of 0 passes the size test even with an empty list, where takeLast would be
        // invalid.
        if (openBefore >= m_maxOpen && !m_open.isEmpty()) {
            ExpandedTileController *last = m_open.takeLast();
            last->collapse();
        }
        m_open.removeAll(&tile);
        m_open.append(&tile);
    } else {
        m_open.removeAll(&tile);
    }
}

} // namespace kinu
