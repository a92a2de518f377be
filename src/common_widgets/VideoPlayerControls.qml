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
        leftPadding: (width - previous.width - pause.width - next.width) / 4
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

        // Pause while playing, Play while paused: two buttons in one place, focus passing from one to the other.
        CircleIconButton {
            objectName: "playPauseButton"
            id: pause
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isPlaying
            iconSource: "assets/pause_icon.svg"
            diameter: Theme.compact ? 72 : 90
            innerPadding: Theme.compact ? 19 : 24
            accessibleName: "Pause"
            focusTwin: play
            tapEnabled: typeof root.playPauseAction === "function"
            onTapped: root.playPauseAction()
        }
        CircleIconButton {
            objectName: "playPauseButton"
            id: play
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isPlaying
            iconSource: "assets/play_icon.svg"
            diameter: Theme.compact ? 72 : 90
            innerPadding: Theme.compact ? 19 : 24
            accessibleName: "Play"
            focusTwin: pause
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
