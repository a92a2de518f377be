import QtQuick
import Kinu.CommonWidgets

// Stands for a titled row of cards while it loads: a heading bar and three 150 x 150 cards that do not scroll
// (the row is cut at the item's width).
Item {
    id: root
    implicitWidth: 3 * 150 + 2 * 8
    implicitHeight: 12 + 16 + 150

    ShimmerBlock {
        width: 180
        height: 12
    }
    Item {
        y: 12 + 16
        width: root.width
        height: 150
        clip: true

        Row {
            spacing: 8
            Repeater {
                model: 3
                delegate: ShimmerBlock {
                    width: 150
                    height: 150
                    radius: 20
                }
            }
        }
    }
}
