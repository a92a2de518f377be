import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// Shown in place of a video that cannot be loaded: a beige box, inset 16, with the empty picture and a note.
Item {
    implicitWidth: 200
    implicitHeight: 150

    Rectangle {
        id: box
        anchors.fill: parent
        anchors.margins: 16
        radius: Theme.smallBorderRadius
        color: Theme.kinuBeigeHalfTint

        Image {
            anchors.centerIn: parent
            height: 85
            sourceSize.height: 85
            source: "qrc:/assets/empty_video.svg"
            fillMode: Image.PreserveAspectFit
            // Faint, so the note over it stays readable.
            opacity: 0.15
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "No video found for this exercise"
            font: Theme.titleSmall
            // The text theme colours its body, title and label styles alike; darkened where that colour would not
            // stand out from the beige (and the faint picture) under it.
            color: Theme.readable(Theme.bodyColor, Theme.kinuBeige)
        }
    }
}
