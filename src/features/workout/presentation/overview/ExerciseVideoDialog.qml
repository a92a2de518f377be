import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An exercise's video in a box over the page, with a close button at its top right. A tap outside the box closes
// it too; the page below takes no taps while it is open.
Item {
    id: root
    property string name
    property string videoUrl

    signal closeTapped()

    MouseArea {
        anchors.fill: parent
        onClicked: root.closeTapped()
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        // For taps only: a screen reader's user has the dialog's own Close button.
        Accessible.ignored: true
    }

    Rectangle {
        id: box
        objectName: "exerciseVideoDialog"
        anchors.centerIn: parent
        width: Theme.fittedWidth(345, root.width, 36)
        height: 355
        radius: Theme.mediumBorderRadius
        color: "white"
        Accessible.role: Accessible.Dialog
        Accessible.name: root.name

        // Taps on the box stay in it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 16

            Heading {
                objectName: "exerciseVideoName"
                width: parent.width
                text: root.name
                font: Theme.titleLarge
                color: Theme.kinuNavy
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            CachedVideoPlayerWidget {
                width: parent.width
                height: 250
                videoUrl: root.videoUrl
            }
        }
    }

    CircleIconButton {
        objectName: "closeVideoButton"
        x: root.width - 64 - width / 2
        y: box.y + 16
        iconSource: "assets/icon_close.svg"
        diameter: 35
        accessibleName: "Close"
        pressedByEscape: true
        onTapped: root.closeTapped()
    }
}
