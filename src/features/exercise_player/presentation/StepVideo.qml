import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// A step's video in a square with rounded corners on its screen's colour, as the preview screens show it: 300 x 300,
// smaller where the screen leaves less room (narrow phones; `room`, the height left for it), larger in an expanded
// window, the video keeping its proportions inside.
Item {
    id: root
    property string videoUrl
    // The screen's colour, for the corners.
    property color background
    // The height its column leaves for it.
    property real room: 300

    // In an expanded window as large as the column allows.
    width: Math.max(0, Math.min(Theme.expanded ? Math.min(Window.width, Theme.maxContentWidth) - 48
                                               : Theme.fittedWidth(300, Window.width, 24), room))
    height: width

    Rectangle {
        anchors.fill: parent
        radius: Theme.mediumBorderRadius
        color: "white"
    }
    CachedVideoPlayerWidget {
        anchors.fill: parent
        videoUrl: root.videoUrl
    }
    RoundedCorners {
        anchors.fill: parent
        radius: Theme.mediumBorderRadius
        color: root.background
    }
}
