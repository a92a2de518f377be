import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A white disc with the round-button shadow and a tinted icon in its middle.
// tapped() and doubleTapped() only fire when tapEnabled / doubleTapEnabled say a handler is meant to run; with
// neither the button shows no feedback. With a double-tap handler a single tap waits out the double-click
// interval, so a double tap is never also taken as a tap.
Pressable {
    id: root
    // Asset path, e.g. "assets/play_icon.svg".
    property string iconSource
    property real diameter: 40
    property real innerPadding: 0
    property bool tapEnabled: true
    property bool doubleTapEnabled: false
    // accessibleName: what the icon means, for screen readers ("Back", "Play").

    signal tapped()
    signal doubleTapped()

    implicitWidth: diameter
    implicitHeight: diameter

    // Without a tap handler it is drawn and found all the same, and says it is unavailable.
    available: tapEnabled
    // Its own tap area, which tells a double tap from a tap.
    takesTaps: false
    focusRingRadius: width / 2
    onActivated: root.tapped()

    DropShadowBox {
        anchors.fill: disc
        anchors.margins: -extent
        radius: disc.radius
        shadow: Theme.roundButtonShadow
    }

    Rectangle {
        id: disc
        anchors.centerIn: parent
        width: root.diameter
        height: root.diameter
        radius: root.diameter / 2
        color: "white"

        TouchFeedback {
            anchors.fill: parent
            radius: parent.radius
            pressed: tapArea.pressed
        }

        TintedIcon {
            anchors.fill: parent
            anchors.margins: root.innerPadding
            asset: root.iconSource
            color: Theme.iconsColor
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: disc
        enabled: root.tapEnabled || root.doubleTapEnabled
        onClicked: {
            if (root.doubleTapEnabled)
                pendingTap.restart()
            else
                root.press()
        }
        onDoubleClicked: {
            pendingTap.stop()
            if (root.doubleTapEnabled)
                root.doubleTapped()
            else
                root.press()
        }
    }

    Timer {
        id: pendingTap
        interval: Qt.styleHints.mouseDoubleClickInterval
        onTriggered: root.press()
    }
}
