import QtQuick
import Kinu.Presentation

// Shown for a location that no route matches (or a screen that does not exist yet).
Rectangle {
    property var route
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 24

        InfoText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "page not found"
            font: Theme.titleLarge
            color: Theme.kinuNavy
        }
        InfoText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: route ? route.location : ""
            font: Theme.bodyMedium
            color: Theme.bodyColor
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160; height: 44; radius: 22
            color: Theme.kinuNavy
            Accessible.role: Accessible.Button
            Accessible.name: actionLabel.text
            Accessible.onPressAction: App.back()
            Text {
                id: actionLabel
                anchors.centerIn: parent
                text: App.canGoBack ? "GO BACK" : "CLOSE"
                font: Theme.labelLarge
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: App.back()
            }
        }
    }
}
