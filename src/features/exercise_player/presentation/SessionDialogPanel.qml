import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The white rounded panel of the session's dialogs, 345 wide, centred over a dimmed page, with a close button at
// its top right. `outsideTapped` tells of a tap beside the panel; the page below takes no taps.
Item {
    id: root
    default property alias content: body.data
    // The dialog's name for screen readers.
    property string title
    signal closeTapped()
    signal outsideTapped()

    Rectangle {
        anchors.fill: parent
        color: "#66000000"
        MouseArea {
            anchors.fill: parent
            onClicked: root.outsideTapped()
            Accessible.role: Accessible.Button
            Accessible.name: "Outside the dialog"
            // For taps only: a screen reader's user closes the dialog with its Close button, and finds nothing
            // outside the dialog.
            Accessible.ignored: true
        }
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Theme.fittedWidth(345, root.width)
        height: body.childrenRect.height + 64
        radius: Theme.mediumBorderRadius
        color: "white"
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title

        MouseArea {
            anchors.fill: parent
        }
        CircleIconButton {
            objectName: "dialogCloseButton"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            iconSource: "assets/icon_close.svg"
            diameter: 35
            accessibleName: "Close"
            // Escape closes the dialog as this does; first in the Tab order, as it is drawn at the top.
            pressedByEscape: true
            z: 1
            onTapped: root.closeTapped()
        }
        Item {
            id: body
            x: 24
            y: 40
            width: parent.width - 48
        }
    }
}
