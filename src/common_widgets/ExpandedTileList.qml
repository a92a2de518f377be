import QtQuick
import Kinu.CommonWidgets

// A list of expandable tiles in which at most `maxOpened` are open at once: opening one more closes the one
// opened last. itemBuilder is a Component whose root is an ExpandedTile; each tile is made with its `index` and
// its `controller` set by the list. The controllers are made once, for the item count when the list is first
// shown; to show a different number of items, make a new list.
Item {
    id: root
    property bool reversed: false
    // true: as high as its tiles (inside another scrolling view); false: scrolls within its own height.
    property bool shrinkWrap: true
    property Component itemBuilder
    property int itemCount: 0
    property int maxOpened: 1
    property int tileListConstructor: TileListConstructor.Builder
    readonly property ExpandedTileListState state: listState

    implicitWidth: 360
    implicitHeight: shrinkWrap ? column.height : 0

    ExpandedTileListState {
        id: listState
        itemCount: root.itemCount
        maxOpened: root.maxOpened
    }

    Component {
        id: slotComponent

        Item {
            id: slot
            required property int index
            property Item tile: null
            // Reversed lists show the last item first.
            readonly property int tileIndex: root.reversed ? listState.tileCount - 1 - index : index

            width: root.width
            height: tile ? tile.height : 0

            Component.onCompleted: {
                if (!root.itemBuilder)
                    return
                tile = root.itemBuilder.createObject(slot, {
                    "index": slot.tileIndex,
                    "controller": listState.controllerAt(slot.tileIndex),
                    "width": Qt.binding(() => slot.width)
                })
                if (!tile) {
                    console.warn("ExpandedTileList: the item builder made no tile for", slot.tileIndex)
                    return
                }
                tile.tapped.connect(() => listState.tileTapped(slot.tileIndex, tile.enabled))
            }
        }
    }

    Column {
        id: column
        visible: root.shrinkWrap
        width: root.width

        Repeater {
            model: root.shrinkWrap ? listState.tileCount : 0
            delegate: slotComponent
        }
    }

    ListView {
        anchors.fill: parent
        visible: !root.shrinkWrap
        clip: true
        model: root.shrinkWrap ? 0 : listState.tileCount
        delegate: slotComponent
    }
}
