import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The module's sign that something is done: a green disc with a white check mark (25 in the assessments list rows
// and on a CardListTile, 35 in the assessment completion dialog).
Item {
    id: root
    property real diameter: 25

    implicitWidth: diameter
    implicitHeight: diameter

    DropShadowBox {
        anchors.fill: disc
        anchors.margins: -extent
        radius: disc.radius
        shadow: Theme.cardShadow
    }

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: "#43BE4D"

        CheckMark {
            anchors.centerIn: parent
            width: root.diameter - 8
            height: root.diameter - 8
            color: "white"
        }
    }
}
