import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// What an image box shows when there is no image: a beige box with the empty picture and a short note. A
// thumbnail shows the picture alone: a note small enough to fit it could not be read.
Rectangle {
    id: root
    implicitWidth: 200
    implicitHeight: 150
    radius: Theme.smallBorderRadius
    color: Theme.kinuBeigeHalfTint

    Image {
        anchors.fill: parent
        anchors.margins: 8
        source: "qrc:/assets/empty_video.svg"
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        // Faint, so the note over it stays readable.
        opacity: 0.15
    }

    Text {
        visible: root.width >= 100 && root.height >= 80
        anchors.centerIn: parent
        width: parent.width - 16
        height: parent.height - 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        text: "No image found for this exercise."
        font: Theme.titleSmall
        // The text theme colours its body, title and label styles alike; darkened where that colour would not
        // stand out from the beige (and the faint picture) under it.
        color: Theme.readable(Theme.bodyColor, Theme.kinuBeige)
    }
}
