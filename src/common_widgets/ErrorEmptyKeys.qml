import QtQuick
import Kinu.Presentation

// The page of "/empty-keys": shown until the host sends an API key and a user id.
Rectangle {
    property var route
    color: Theme.pageBackground

    Heading {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "apiKey & userId params are required"
        font: Theme.bodyMedium
        color: Theme.bodyColor
    }
}
