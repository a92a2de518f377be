import QtQuick

// The page of "/empty-keys": shown until the host sends an API key and a user id.
Rectangle {
    property var route
    color: "white"

    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "apiKey & userId params are required"
        font.family: "Montserrat"
        font.pixelSize: 14
        color: "#4F4F4F"
    }
}
