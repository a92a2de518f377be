import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// One body segment: its name and, at the far end, a square in its status colour lifted by two soft shadows.
RoundedContainer {
    id: root
    property string text
    // The status as the backend names it, for screen readers: the square's colour alone says it to no one else.
    property string status
    property color squareColor
    property var squareShadowAbove
    property var squareShadowBelow

    radius: 10
    height: 58
    accessibleName: root.text
    // Read as one (the segment, then its status) and reached with Tab, though it takes no taps.
    Accessible.role: Accessible.StaticText
    Accessible.description: root.status
    activeFocusOnTab: true

    Item {
        width: root.width
        height: root.height

        InfoText {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: square.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.bodyLarge
            color: Theme.kinuNavy
            elide: Text.ElideRight
        }

        Item {
            id: square
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26

            DropShadowBox {
                anchors.fill: parent
                anchors.margins: -extent
                radius: 5
                shadow: root.squareShadowAbove
            }
            DropShadowBox {
                anchors.fill: parent
                anchors.margins: -extent
                radius: 5
                shadow: root.squareShadowBelow
            }
            Rectangle {
                objectName: "statusSquare"
                anchors.fill: parent
                radius: 5
                color: root.squareColor
            }
        }
    }
}
