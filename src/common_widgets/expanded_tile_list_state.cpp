/*
 * Owns the tile controllers of one expandable list and passes taps to m_record, which keeps the
 * open tiles and their limit. makeControllers() creates one controller per item, a single time, so
 * the item count has to be set before it; openTiles() turns the recorded pointers back into
 * indices.
 */
#include "expanded_tile_list_state.h"

#include "logging.h"

namespace kinu {

ExpandedTileListState::ExpandedTileListState(QObject *parent) : QObject(parent) {}

ExpandedTileListState::~ExpandedTileListState() = default;

void ExpandedTileListState::setItemCount(int count)
{
    if (count == m_itemCount)
        return;
    if (count < 0) {
        qCWarning(lcTheme) << "ExpandedTileList: item count" << count << "refused; it cannot be negative";
        return;
    }
    // The new count is still stored, but the controllers stay as they are: with 3 made, a count of
    // 5 leaves controllerAt(3) null.
    if (m_made) {
        qCWarning(lcTheme) << "ExpandedTileList: item count changed from" << m_itemCount << "to" << count
                           << "after the tiles were made; give the list a new identity to show the new items";
    }
    m_itemCount = count;
    emit itemCountChanged();
}

void ExpandedTileListState::setMaxOpened(int maxOpened)
{
    if (maxOpened == m_record.maxOpen())
        return;
    if (maxOpened < 1) {
        qCWarning(lcTheme) << "ExpandedTileList: at most" << maxOpened << "open tiles refused; it must be 1 or more";
        return;
    }
    m_record.setMaxOpen(maxOpened);
    emit maxOpenedChanged();
}

void ExpandedTileListState::makeControllers()
{
    if (m_made)
        return;
    // A count of 0 is marked as made too, so a later count adds no tiles.
    m_made = true;
    m_controllers.reserve(size_t(m_itemCount));
    for (int i = 0; i < m_itemCount; ++i)
        m_controllers.push_back(std::make_unique<ExpandedTileController>());
    emit tileCountChanged();
}

QList<int> ExpandedTileListState::openTiles() const
{
    QList<int> indices;
    // The indices keep the record's order: if it lists tile 2 and then tile 0, the result is [2,
    // 0].
    for (ExpandedTileController *open : m_record.openTiles()) {
        for (size_t i = 0; i < m_controllers.size(); ++i) {
            if (m_controllers[i].get() == open)
                indices.append(int(i));
        }
    }
    return indices;
}

ExpandedTileController *ExpandedTileListState::controllerAt(int index) const
{
    if (index < 0 || size_t(index) >= m_controllers.size()) {
        qCWarning(lcTheme) << "ExpandedTileList: no tile" << index << "among" << m_controllers.size();
        return nullptr;
    }
    return m_controllers[size_t(index)].get();
}

void ExpandedTileListState::tileTapped(int index, bool enabled)
{
    ExpandedTileController *tile = controllerAt(index);
    if (!tile)
        return;
    // The record decides what a tap does, so a change is found by comparing the lists before and
    // after; a tap that alters nothing emits nothing.
    const QList<int> before = openTiles();
    m_record.tileTapped(*tile, enabled);
    if (openTiles() != before)
        emit openTilesChanged();
}

} // namespace kinu
