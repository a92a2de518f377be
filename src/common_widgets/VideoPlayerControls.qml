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
        leftPadding: (width - previous.width - playPause.width - next.width) / 4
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

        CircleIconButton {
            objectName: "playPauseButton"
            id: playPause
            anchors.verticalCenter: parent.verticalCenter
            iconSource: root.isPlaying ? "assets/pause_icon.svg" : "assets/play_icon.svg"
            diameter: 90
            innerPadding: 24
            accessibleName: root.isPlaying ? "Pause" : "Play"
            // A toggle, checked while playing: Qt 6.4 tells a screen reader of a changed state, not of a changed name.
            checkable: true
            checked: root.isPlaying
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
