import QtQuick
import Kinu.CommonWidgets

// Stands for a list row while it loads: a 110 x 70 picture and two lines of text.
Item {
    implicitWidth: 110 + 12 + 200
    implicitHeight: 108

    ShimmerBlock {
        id: picture
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        height: 70
        radius: 10
    }
    // The lines as long as the row leaves room for, at most 100 and 200.
    Column {
        id: lines
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        readonly property real room: parent.width > 0 ? parent.width - 110 - 12 : 200

        ShimmerBlock {
            width: Math.min(100, lines.room)
            height: 15
        }
        ShimmerBlock {
            width: Math.min(200, lines.room)
            height: 10
        }
    }
}
