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
    // The highlight a tap shows over the card and its child.
    property color feedbackColor: "#66BCBCBC"
    // What a tap opens or does, for screen readers; the card is a button only while it takes taps.
    property string accessibleName

    signal tapped()

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Accessible.role: tapEnabled ? Accessible.Button : Accessible.NoRole
    Accessible.name: accessibleName
    Accessible.description: tapEnabled && !enabled ? "Unavailable" : ""
    // Called by the accessibility framework for "Press". A function rather than a pressAction handler, which would
    // offer "Press" on every card, taking taps or not.
    activeFocusOnTab: tapEnabled
    Keys.onReturnPressed: if (root.tapEnabled) root.tapped()
    Keys.onSpacePressed: if (root.tapEnabled) root.tapped()
    function accessiblePressAction() {
        if (root.tapEnabled && root.enabled)
            root.tapped()
    }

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

    // Over the child, so a picture filling the card lights up too; it takes no input, so taps still reach both.
    TouchFeedback {
        objectName: "touchFeedback"
        anchors.fill: parent
        radius: root.radius
        color: root.feedbackColor
        pressed: tapArea.pressed
    }
}
