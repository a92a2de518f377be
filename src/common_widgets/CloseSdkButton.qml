import QtQuick
import Kinu.CommonWidgets

// A plain close icon for app bars, 16 in from the right edge; leaves the module.
Pressable {
    id: root
    property color iconColor: "white"

    implicitWidth: target.width + 16
    implicitHeight: target.height

    accessibleName: "Close"
    // The round target takes the taps.
    takesTaps: false
    focusRingRadius: 24
    onActivated: navigation.exitSdk()

    NavigationActions { id: navigation }

    // The toolkit's icon button: a 48 x 48 touch target with a round highlight.
    Item {
        id: target
        width: 48
        height: 48

        TouchFeedback {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            pressed: root.pressed
        }
        TintedIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            asset: "assets/icon_close.svg"
            color: root.iconColor
        }
        MouseArea {
            id: tapArea
            anchors.fill: parent
            onClicked: root.press()
        }
    }
}
