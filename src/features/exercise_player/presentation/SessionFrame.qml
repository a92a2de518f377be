import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The frame of the phase, preview and completion screens: kinu beige at 40 % with the "Powered by" bar at the
// bottom on the same colour; the content sits above the bar.
Item {
    id: root
    default property alias content: body.data
    // Opaque, so rounded corners drawn over pictures can match it.
    readonly property color background: Qt.tint("white", Theme.withOpacity(Theme.kinuBeige, 0.4))

    Rectangle {
        anchors.fill: parent
        color: root.background
    }
    Item {
        id: body
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
    }
    PoweredByBottom {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60
        hasShadow: false
        backgroundColor: "transparent"
    }
}
