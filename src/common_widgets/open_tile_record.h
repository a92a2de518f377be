#pragma once

#include <QList>

namespace kinu {

class ExpandedTileController;

// The record an expandable tile list keeps of its open tiles, oldest first, and the rule that keeps at most
// `maxOpen` of them open: opening one more collapses the one recorded last.
class OpenTileRecord {
public:
    explicit OpenTileRecord(int maxOpen = 1) : m_maxOpen(maxOpen) {}

    int maxOpen() const { return m_maxOpen; }
    void setMaxOpen(int maxOpen) { m_maxOpen = maxOpen; }
    const QList<ExpandedTileController *> &openTiles() const { return m_open; }

    // After the header of `tile` was tapped (its controller already toggled). A tile that is not enabled
    // cannot have been toggled, so its tap changes nothing.
    void tileTapped(ExpandedTileController &tile, bool enabled);

    // Forgets a controller that is going away.
    void forget(ExpandedTileController *tile) { m_open.removeAll(tile); }

private:
    int m_maxOpen;
    QList<ExpandedTileController *> m_open;
};

} // namespace kinu
