import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A vertical timeline of instruction lines: a small outlined dot per line at the left edge, consecutive dots
// joined by a thin grey line, each text 16 from its dot and 16 above and below. Nothing for an empty list.
Column {
    id: root
    property var instructions: []
    // The timeline's colour (the dots' outline).
    property color color: Theme.kinuNavy

    Repeater {
        id: lines
        model: root.instructions

        delegate: Item {
            id: line
            required property var modelData
            required property int index

            width: root.width
            height: label.implicitHeight

            Rectangle {
                id: connectorAbove
                visible: line.index > 0
                x: (dot.width - width) / 2
                width: 1.5
                anchors.top: parent.top
                anchors.bottom: dot.verticalCenter
                color: "#BDBDBD"
            }
            Rectangle {
                visible: line.index < lines.count - 1
                x: (dot.width - width) / 2
                width: 1.5
                anchors.top: dot.verticalCenter
                anchors.bottom: parent.bottom
                color: "#BDBDBD"
            }
            DropShadowBox {
                anchors.fill: dot
                anchors.margins: -extent
                radius: dot.radius
                shadow: Theme.optionButtonShadow
            }
            Rectangle {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: "white"
                border.width: 2
                border.color: root.color
            }
            InfoText {
                id: label
                x: dot.width + 16
                width: parent.width - x
                topPadding: 16
                bottomPadding: 16
                wrapMode: Text.WordWrap
                text: line.modelData
                font: Theme.bodyMedium
                color: Theme.bodyColor
            }
        }
    }
}
