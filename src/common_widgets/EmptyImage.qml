import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// What an image box shows when there is no image: a beige box with the empty picture and a short note. In a box
// too small for the note in its style (a thumbnail), the note shrinks to fit instead of spilling out.
Rectangle {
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
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        height: parent.height - 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 6
        text: "No image found for this exercise."
        font: Theme.titleSmall
        color: Theme.bodyColor // the text theme colours its body, title and label styles alike
    }
}
