import QtQuick
import Kinu.Presentation

// Shown for a location that no route matches (or a screen that does not exist yet).
Rectangle {
    property var route
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 24

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "page not found"
            font.family: "Montserrat"
            font.pixelSize: 18
            font.weight: Font.Bold
            color: "#172957"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: route ? route.location : ""
            font.family: "Montserrat"
            font.pixelSize: 12
            color: "#4F4F4F"
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160; height: 44; radius: 22
            color: "#172957"
            Accessible.role: Accessible.Button
            Accessible.name: actionLabel.text
            Accessible.onPressAction: App.back()
            Text {
                id: actionLabel
                anchors.centerIn: parent
                text: App.canGoBack ? "GO BACK" : "CLOSE"
                font.family: "Montserrat"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: App.back()
            }
        }
    }
}
