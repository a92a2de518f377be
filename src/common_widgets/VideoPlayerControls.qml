import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The bar of playback controls under a player's video: previous, play-pause and next. An action that is not
// given leaves its button without response. In a compact window the bar and its buttons are smaller, leaving the
// video the room.
Item {
    id: root
    property bool isPlaying: false
    property var previousAction: null
    property var previousDoubleTapAction: null
    property var playPauseAction: null
    property var nextAction: null

    implicitWidth: parent ? parent.width : 0
    implicitHeight: Theme.compact ? 96 : 125

    DropShadowBox {
        anchors.fill: bar
        anchors.margins: -extent
        radius: bar.radius
        shadow: Theme.cardShadow
    }

    Rectangle {
        id: bar
        anchors.fill: parent
        radius: Theme.mediumBorderRadius
        color: Theme.kinuBeige
    }

    Row {
        id: buttons
        anchors.centerIn: parent
        width: Theme.compact ? 220 : 250
        // Evenly spaced: the room left by the three buttons is shared between and around them.
        leftPadding: (width - previous.width - playPause.width - next.width) / 4
        spacing: leftPadding

        CircleIconButton {
            objectName: "previousButton"
            id: previous
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "assets/previous_icon.svg"
            diameter: Theme.compact ? 44 : 50
            innerPadding: Theme.compact ? 11 : 12
            accessibleName: "Previous"
            tapEnabled: typeof root.previousAction === "function"
            doubleTapEnabled: typeof root.previousDoubleTapAction === "function"
            onTapped: root.previousAction()
            onDoubleTapped: root.previousDoubleTapAction()
        }

        CircleIconButton {
            objectName: "playPauseButton"
            id: playPause
            anchors.verticalCenter: parent.verticalCenter
            iconSource: root.isPlaying ? "assets/pause_icon.svg" : "assets/play_icon.svg"
            diameter: Theme.compact ? 72 : 90
            innerPadding: Theme.compact ? 19 : 24
            accessibleName: root.isPlaying ? "Pause" : "Play"
            tapEnabled: typeof root.playPauseAction === "function"
            onTapped: root.playPauseAction()
        }

        CircleIconButton {
            objectName: "nextButton"
            id: next
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "assets/next_icon.svg"
            diameter: Theme.compact ? 44 : 50
            innerPadding: Theme.compact ? 11 : 12
            accessibleName: "Next"
            tapEnabled: typeof root.nextAction === "function"
            onTapped: root.nextAction()
        }
    }
}
