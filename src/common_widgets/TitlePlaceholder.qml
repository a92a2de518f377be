import QtQuick
import Kinu.CommonWidgets

// Stands for a title while it loads: a bar as wide as the item (200 unless told) above a 100 x 12 bar.
Item {
    id: root
    implicitWidth: 200
    implicitHeight: 24 + 8 + 12

    ShimmerBlock {
        width: root.width
        height: 24
    }
    ShimmerBlock {
        y: 24 + 8
        width: 100
        height: 12
    }
}
