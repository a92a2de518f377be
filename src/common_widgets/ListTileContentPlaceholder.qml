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
    Column {
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        ShimmerBlock {
            width: 100
            height: 15
        }
        ShimmerBlock {
            width: 200
            height: 10
        }
    }
}
