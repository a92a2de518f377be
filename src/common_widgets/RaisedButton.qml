import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The module's raised button: 300 x 50, fully rounded, elevated (flat when the host hides drop shadows), its
// label in capitals in the label-large style. While busy, or when not available (or not enabled), it takes no
// presses and is drawn as a disabled button; busy shows a white spinner instead of the label.
Pressable {
    id: root
    property string label
    property color color: Theme.primaryColor
    property color textColor: "white"
    property color disabledColor: "#1F000000"
    property color disabledTextColor: "#61000000"
    readonly property bool acceptsTaps: acceptsPress

    implicitWidth: Theme.fittedWidth(Theme.buttonWidth, Window.width)
    implicitHeight: Theme.buttonHeight

    accessibleName: label
    focusRingRadius: Theme.buttonRadius

    DropShadowBox {
        anchors.fill: face
        anchors.margins: -extent
        radius: face.radius
        elevation: root.acceptsTaps ? Theme.raisedButtonElevation : 0
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: Theme.buttonRadius
        color: root.acceptsTaps ? root.color : root.disabledColor

        TouchFeedback {
            anchors.fill: parent
            radius: parent.radius
            color: "#3DFFFFFF"
            pressed: root.pressed
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 32
            visible: !root.busy
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.label
            font.family: Theme.buttonFont.family
            font.pixelSize: Theme.buttonFont.pixelSize
            font.weight: Theme.buttonFont.weight
            font.capitalization: Font.AllUppercase
            color: root.acceptsTaps ? root.textColor : root.disabledTextColor
        }

        CircularSpinner {
            anchors.centerIn: parent
            visible: root.busy
            color: "white"
        }
    }

}
