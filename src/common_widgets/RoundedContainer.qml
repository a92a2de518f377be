import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A white rounded card with the card shadow holding its child. With tapEnabled, a tap anywhere on it (outside
// the child's own controls) gives feedback inside the rounded corners and emits tapped().
Item {
    id: root
    default property alias content: body.data
    property real radius: Theme.mediumBorderRadius
    property color color: "white"
    property var shadow: Theme.cardShadow
    property bool tapEnabled: false

    signal tapped()

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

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

    TouchFeedback {
        anchors.fill: parent
        radius: root.radius
        pressed: tapArea.pressed
    }

    // Below the child, so the child's own buttons keep their taps.
    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.tapEnabled
        onClicked: root.tapped()
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
