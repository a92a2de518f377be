/*
 * Stores a tile's open flag before signalling, so listeners read the new value.
 */
#include "expanded_tile_controller.h"

namespace kinu {

void ExpandedTileController::setOpen(bool open)
{
    m_open = open;
    emit openChanged();
}

} // namespace kinu
