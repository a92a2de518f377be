import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A white rounded card with the card shadow holding its child. With tapEnabled, a tap anywhere on it (outside
// the child's own controls) gives feedback inside the rounded corners and emits tapped().
Pressable {
    id: root
    default property alias content: body.data
    property real radius: Theme.mediumBorderRadius
    property color color: "white"
    property var shadow: Theme.cardShadow
    property bool tapEnabled: false
    // The highlight a tap shows over the card and its child.
    property color feedbackColor: "#66BCBCBC"
    // accessibleName: what a tap opens or does, for screen readers; the card is a button only while it takes taps.

    signal tapped()

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    interactive: tapEnabled
    focusRingRadius: radius
    onActivated: root.tapped()

    DropShadowBox {
        anchors.fill: face
        anchors.margins: -extent
        radius: face.radius
        shadow: root.shadow
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: root.radius
        color: root.color
    }

    Item {
        id: body
        anchors.fill: parent
    }

    // Over the child, so a picture filling the card lights up too; it takes no input, so taps still reach both.
    TouchFeedback {
        objectName: "touchFeedback"
        anchors.fill: parent
        radius: root.radius
        color: root.feedbackColor
        pressed: root.pressed
    }
}
