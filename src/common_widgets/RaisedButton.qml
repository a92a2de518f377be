import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The module's raised button: 300 x 50, fully rounded, elevated (flat when the host hides drop shadows), its
// label in capitals in the label-large style. While busy, or when not enabled, it takes no taps and is drawn
// as a disabled button; busy shows a white spinner instead of the label.
Item {
    id: root
    property string label
    property color color: Theme.primaryColor
    property color textColor: "white"
    property color disabledColor: "#1F000000"
    property color disabledTextColor: "#61000000"
    property bool busy: false
    readonly property bool acceptsTaps: enabled && !busy

    signal activated()

    implicitWidth: Theme.fittedWidth(Theme.buttonWidth, Window.width)
    implicitHeight: Theme.buttonHeight

    Accessible.role: Accessible.Button
    Accessible.name: label
    // Its colour alone shows that it takes no taps; a screen reader says so.
    Accessible.description: acceptsTaps ? "" : busy ? "Busy" : "Unavailable"
    Accessible.onPressAction: if (root.acceptsTaps) root.activated()
    // Reached with Tab (the view it is in scrolls it into sight) and pressed with Return or Space.
    activeFocusOnTab: acceptsTaps
    Keys.onReturnPressed: if (root.acceptsTaps) root.activated()
    Keys.onSpacePressed: if (root.acceptsTaps) root.activated()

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
            pressed: tapArea.pressed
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

    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.acceptsTaps
        onClicked: root.activated()
    }
}
