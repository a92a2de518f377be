import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An option button: a white box with a thin border (session-builder colour when selected) and its label;
// selected labels are navy and bold. Give it its size with width and height.
Item {
    id: root
    property string label
    property bool selected: false

    signal tapped()

    implicitWidth: 100
    implicitHeight: 40

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.description: enabled ? "" : "Unavailable"
    Accessible.onPressAction: if (root.enabled) root.tapped()
    activeFocusOnTab: true
    Keys.onReturnPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()

    DropShadowBox {
        anchors.fill: face
        anchors.margins: -extent
        radius: face.radius
        shadow: Theme.optionButtonShadow
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: Theme.smallBorderRadius
        color: "white"
        border.width: 1
        border.color: root.selected ? Theme.sessionBuilder : "white"

        TouchFeedback {
            anchors.fill: parent
            radius: parent.radius
            pressed: tapArea.pressed
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.label
            font.family: Theme.bodyMedium.family
            font.pixelSize: Theme.bodyMedium.pixelSize
            font.weight: root.selected ? Font.Bold : Theme.bodyMedium.weight
            color: root.selected ? Theme.kinuNavy : Theme.bodyColor
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
