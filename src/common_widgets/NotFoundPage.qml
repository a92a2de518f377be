import QtQuick
import Kinu.Presentation

// Shown for a location that no route matches (or a screen that does not exist yet).
Rectangle {
    property var route
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 24

        Heading {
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
        Pressable {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160; height: 44
            accessibleName: actionLabel.text
            pressedByEscape: true
            focusRingRadius: 22
            onActivated: App.back()
            Rectangle { anchors.fill: parent; radius: 22; color: Theme.kinuNavy }
            Text {
                id: actionLabel
                anchors.centerIn: parent
                text: App.canGoBack ? "GO BACK" : "CLOSE"
                font: Theme.labelLarge
                color: "white"
            }
        }
    }
}
