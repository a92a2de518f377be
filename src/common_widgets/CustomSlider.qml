import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A single-handle slider from 0 to `maximum` in steps of 1. A tap on the track moves the handle there and counts
// as a whole drag: moved() and then released() once each. While dragging the handle follows the finger; between
// drags it shows `value`. The handle grows while it is held.
Item {
    id: root
    property real value: 0
    property real maximum: 1
    // What the slider sets, for screen readers.
    property string accessibleName

    signal moved(real value)
    signal released(real value)

    readonly property real handleDiameter: 36
    readonly property bool dragging: tapArea.pressed
    property real dragValue: 0
    readonly property real shownValue: dragging ? dragValue : Math.min(Math.max(value, 0), maximum)
    readonly property real trackLength: width - handleDiameter

    implicitHeight: handleDiameter * 1.3

    // The range as assistive tools read it.
    readonly property real minimumValue: 0
    readonly property real maximumValue: maximum
    readonly property real stepSize: 1

    Accessible.role: Accessible.Slider
    Accessible.name: accessibleName
    Accessible.onIncreaseAction: step(1)
    Accessible.onDecreaseAction: step(-1)
    // Reached with Tab; the arrow keys step it.
    activeFocusOnTab: true
    Keys.onRightPressed: step(1)
    Keys.onUpPressed: step(1)
    Keys.onLeftPressed: step(-1)
    Keys.onDownPressed: step(-1)

    FocusRing {
        shapeRadius: height / 2
    }

    // A step asked for by an assistive tool or an arrow key counts as a whole drag, as a tap on the track does.
    function step(by) {
        const next = Math.min(Math.max(Math.round(root.shownValue) + by, 0), root.maximum)
        root.moved(next)
        root.released(next)
    }

    function valueAt(x) {
        if (root.maximum <= 0)
            return 0
        const fraction = Math.min(Math.max((x - root.handleDiameter / 2) / root.trackLength, 0), 1)
        return Math.round(fraction * root.maximum)
    }

    Item {
        id: track
        x: root.handleDiameter / 2 - 12
        width: root.trackLength + 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter

        DropShadowBox {
            anchors.fill: parent
            anchors.margins: -extent
            radius: Theme.bigBorderRadius > height / 2 ? height / 2 : Theme.bigBorderRadius
            shadow: Theme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "#F6E0A6"
        }
        // The part before the handle.
        Rectangle {
            width: handle.x + root.handleDiameter / 2 - track.x
            height: parent.height
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#F6E0A6" }
                GradientStop { position: 1; color: Theme.primaryColor }
            }
        }
    }

    Item {
        id: handle
        objectName: "sliderHandle"
        width: root.handleDiameter
        height: root.handleDiameter
        anchors.verticalCenter: parent.verticalCenter
        x: root.maximum > 0 ? root.shownValue / root.maximum * root.trackLength : 0
        scale: root.dragging ? 1.3 : 1
        Behavior on scale { NumberAnimation { duration: 700; easing.type: Easing.OutElastic } }

        DropShadowBox {
            anchors.fill: parent
            anchors.margins: -extent
            radius: width / 2
            shadow: Theme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.primaryColor
        }
        Chevrons {
            anchors.centerIn: parent
            width: parent.width * 0.7
            height: parent.height * 0.7
            color: "white"
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => {
            root.dragValue = root.valueAt(mouse.x)
            root.moved(root.dragValue)
        }
        onPositionChanged: mouse => {
            const next = root.valueAt(mouse.x)
            if (next === root.dragValue)
                return
            root.dragValue = next
            root.moved(next)
        }
        onReleased: root.released(root.dragValue)
    }
}
