import QtQuick
import Kinu.CommonWidgets

// The common frame of a feature screen: a background colour, a panel with rounded upper corners starting at
// panelTopOffset, the body from 72 below the top, the back button row over everything, and the footer.
Item {
    id: root
    property color backgroundColor: "white"
    property color panelColor: "#FCFBFB"
    property Component body
    property bool showFooter: false
    property bool footerHasShadow: false
    property real panelTopOffset: 0
    // The body once loaded.
    readonly property Item bodyItem: bodyLoader.item

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    Item {
        id: stackArea
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.visible ? footer.top : parent.bottom
        clip: true

        PartlyRoundedRect {
            y: root.panelTopOffset
            width: root.width
            height: root.height
            radius: 20
            roundBottom: false
            color: root.panelColor
        }

        Item {
            x: 24
            y: 36
            width: parent.width - 48
            height: 72
            // Drawn over the body, yet first in the Tab order: reading order runs from the top.
            z: 1

            CustomBackButton {
                objectName: "backButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Loader {
            id: bodyLoader
            anchors.fill: parent
            anchors.topMargin: 72
            sourceComponent: root.body
        }
    }

    PoweredByBottom {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60
        visible: root.showFooter
        hasShadow: root.footerHasShadow
        backgroundColor: root.panelColor
    }
}
