#pragma once

#include "expanded_tile_controller.h"
#include "open_tile_record.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace kinu {

// The state of one expandable tile list: a controller per item, all closed, made once for the item count the
// list has when it is first shown, and the record of the open tiles. A caller that changes the number of items
// makes a new list (a new state); a later change of itemCount is refused with a warning and shows nothing new.
class ExpandedTileListState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)
    Q_PROPERTY(int maxOpened READ maxOpened WRITE setMaxOpened NOTIFY maxOpenedChanged)
    // How many tiles the list shows: the item count when the controllers were made.
    Q_PROPERTY(int tileCount READ tileCount NOTIFY tileCountChanged)
    // Indices of the open tiles, in the order they were opened.
    Q_PROPERTY(QList<int> openTiles READ openTiles NOTIFY openTilesChanged)
public:
    explicit ExpandedTileListState(QObject *parent = nullptr);
    ~ExpandedTileListState() override;

    int itemCount() const { return m_itemCount; }
    void setItemCount(int count);
    int maxOpened() const { return m_record.maxOpen(); }
    void setMaxOpened(int maxOpened);
    int tileCount() const { return int(m_controllers.size()); }
    QList<int> openTiles() const;

    Q_INVOKABLE kinu::ExpandedTileController *controllerAt(int index) const;
    // The list's tap action for tile `index`: keeps the record when the tile is enabled, else does nothing.
    Q_INVOKABLE void tileTapped(int index, bool enabled);

    // Makes the controllers now (QML does this when the list is complete; C++ users call it themselves).
    void makeControllers();

    void classBegin() override {}
    void componentComplete() override { makeControllers(); }

signals:
    void itemCountChanged();
    void maxOpenedChanged();
    void tileCountChanged();
    void openTilesChanged();

private:
    int m_itemCount = 0;
    bool m_made = false;
    std::vector<std::unique_ptr<ExpandedTileController>> m_controllers;
    OpenTileRecord m_record{1};
};

} // namespace kinu
