import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The footer: "Powered by" and the small logo, centred in a 60-high bar, optionally casting the footer shadow
// upwards.
Item {
    id: root
    property bool hasShadow: false
    property color backgroundColor: "#FCFBFB"

    implicitHeight: 60

    DropShadowBox {
        anchors.fill: bar
        anchors.margins: -extent
        shadow: root.hasShadow ? Theme.footerShadow : ({})
    }

    Rectangle {
        id: bar
        anchors.fill: parent
        color: root.backgroundColor

        Row {
            anchors.centerIn: parent
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Powered by"
                font: Theme.bodyMedium
                color: Theme.bodyColor
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                height: 16
                // The picture's own proportions at 16 high.
                width: sourceSize.height > 0 ? height * sourceSize.width / sourceSize.height : 0
                mipmap: true
                source: "qrc:/assets/kinu_logo_small.png"
            }
        }
    }
}
