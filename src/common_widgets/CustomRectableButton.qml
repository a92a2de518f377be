import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// An option button: a white box with a thin border (session-builder colour when selected) and its label;
// selected labels are navy and bold. Give it its size with width and height. An answer among several: a radio
// button (one answer) or a check box (several), whose checked state a screen reader says.
Pressable {
    id: root
    property string label
    property bool selected: false

    signal tapped()

    implicitWidth: 100
    implicitHeight: 40

    accessibleName: label
    accessibleRole: Accessible.RadioButton
    checked: selected
    focusRingRadius: Theme.smallBorderRadius
    onActivated: root.tapped()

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
            pressed: root.pressed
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
}
