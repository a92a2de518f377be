import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets

// The bar of playback controls under a player's video: previous, play-pause and next. An action that is not
// given leaves its button without response.
Item {
    id: root
    property bool isPlaying: false
    property var previousAction: null
    property var previousDoubleTapAction: null
    property var playPauseAction: null
    property var nextAction: null

    implicitWidth: parent ? parent.width : 0
    implicitHeight: 125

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
        width: 250
        // Evenly spaced: the room left by the three buttons is shared between and around them.
        leftPadding: (width - previous.width - pause.width - next.width) / 4
        spacing: leftPadding

        CircleIconButton {
            objectName: "previousButton"
            id: previous
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "assets/previous_icon.svg"
            diameter: 50
            innerPadding: 12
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
            diameter: 90
            innerPadding: 24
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
            diameter: 90
            innerPadding: 24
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
            diameter: 50
            innerPadding: 12
            accessibleName: "Next"
            tapEnabled: typeof root.nextAction === "function"
            onTapped: root.nextAction()
        }
    }
}
