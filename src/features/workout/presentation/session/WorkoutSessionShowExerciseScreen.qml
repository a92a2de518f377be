import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The exercise: its phase, name, countdown and video, then its focus and move count over the player controls,
// or, with the instructions open, its cues. The back and sound buttons open their dialogs over it.
// In a compact window the video comes first: the name joins the phase in the header, the round buttons stand side
// by side, the countdown and the control bar are smaller. In an expanded one the content stands in the centred
// column and the video takes all the height its column leaves.
Rectangle {
    id: root
    required property WorkoutSessionViewModel viewModel
    readonly property int fadeDuration: 500
    readonly property real sideMargin: Theme.compact ? 16 : 24

    color: "white"

    Column {
        id: content
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.maxContentWidth)
        anchors.topMargin: Theme.compact ? 8 : 36

        Item {
            width: parent.width
            height: Math.max(Theme.compact ? 56 : 96, headerTexts.height + 8)

            CircleIconButton {
                id: backButton
                objectName: "exerciseBackButton"
                anchors.left: parent.left
                anchors.leftMargin: root.sideMargin
                anchors.verticalCenter: parent.verticalCenter
                iconSource: "assets/icon_arrow_back.svg"
                diameter: 40
                accessibleName: "Back"
                pressedByEscape: true
                onTapped: root.viewModel.exerciseBack()
            }
            // Between the back button and the round buttons.
            Column {
                id: headerTexts
                x: Theme.compact ? backButton.x + backButton.width + 8 : (parent.width - width) / 2
                y: (parent.height - height) / 2
                width: Theme.compact ? roundButtons.x - 8 - x : parent.width - 2 * (root.sideMargin + 8 + 40)
                InfoText {
                    objectName: "blockLabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.viewModel.blockLabel
                    font: Theme.labelLarge
                    color: Theme.kinuNavy
                }
                Loader {
                    width: parent.width
                    active: Theme.compact
                    visible: active
                    sourceComponent: exerciseName
                }
            }
            // Above each other, or side by side where the header is low.
            Grid {
                id: roundButtons
                anchors.right: parent.right
                anchors.rightMargin: root.sideMargin
                anchors.verticalCenter: parent.verticalCenter
                columns: Theme.compact ? 2 : 1
                spacing: 8
                CircleIconButton {
                    objectName: "soundButton"
                    iconSource: "assets/icon_sound.svg"
                    diameter: 40
                    accessibleName: "Audio settings"
                    onTapped: root.viewModel.controls.openAudioSettings()
                }
                // Show or Hide, one in place of the other, focus passing between them.
                CircleIconButton {
                    id: showInstructions
                    objectName: "infoButton"
                    visible: !root.viewModel.controls.instructionsShown
                    iconSource: "assets/icon_info.svg"
                    diameter: 40
                    accessibleName: "Show instructions"
                    focusTwin: hideInstructions
                    onTapped: root.viewModel.controls.toggleInstructions()
                }
                CircleIconButton {
                    id: hideInstructions
                    objectName: "infoButton"
                    visible: root.viewModel.controls.instructionsShown
                    iconSource: "assets/icon_info.svg"
                    diameter: 40
                    accessibleName: "Hide instructions"
                    focusTwin: showInstructions
                    onTapped: root.viewModel.controls.toggleInstructions()
                }
            }
        }

        // Under the header; in it, in a compact window.
        Loader {
            width: parent.width - 48
            anchors.horizontalCenter: parent.horizontalCenter
            active: !Theme.compact
            visible: active
            sourceComponent: exerciseName
        }

        Item {
            width: parent.width
            height: root.viewModel.controls.instructionsShown ? 0 : timer.implicitHeight
            clip: true
            Behavior on height { NumberAnimation { duration: root.fadeDuration } }
            TimerText {
                id: timer
                anchors.horizontalCenter: parent.horizontalCenter
                seconds: root.viewModel.duration
            }
        }

        // 375 high where the screen has the room, shorter where the controls below would cover it; all the room
        // there is in an expanded window.
        CachedVideoPlayerWidget {
            readonly property real room: bottom.y - parent.y - y - 8
            width: parent.width
            height: Math.max(0, Theme.expanded ? room : Math.min(375, room))
            videoUrl: root.viewModel.videoUrl
        }
    }

    Component {
        id: exerciseName
        // The step's heading: the exercise and its time left ("Cat-Cow, 1 minute 31 seconds").
        Heading {
            objectName: "exerciseName"
            Accessible.name: text + ", " + timer.spokenTimeLeft
            announcesChanges: true
            horizontalAlignment: Text.AlignHCenter
            text: root.viewModel.exerciseName
            font: Theme.compact ? Theme.titleLarge : Theme.headlineSmall
            color: Theme.kinuNavy
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: bottom
        anchors.left: content.left
        anchors.right: content.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.compact ? 12 : 24
        // In a compact window only as high as what it shows.
        height: !Theme.compact ? 220
                : root.viewModel.controls.instructionsShown ? Math.min(220, instructions.implicitHeight) : controlsColumn.height

        InstructionsList {
            id: instructions
            objectName: "instructions"
            anchors.fill: parent
            anchors.leftMargin: root.sideMargin
            anchors.rightMargin: root.sideMargin
            instructions: root.viewModel.cues
            color: Theme.sessionBuilder
            opacity: root.viewModel.controls.instructionsShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
        }

        Column {
            id: controlsColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: root.sideMargin
            anchors.rightMargin: root.sideMargin
            spacing: Theme.compact ? 12 : 24
            opacity: root.viewModel.controls.instructionsShown ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }

            Item {
                width: parent.width
                height: 32
                IconLabel {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/type_icon.svg"
                    text: root.viewModel.modality
                    iconSize: 28
                    largeText: true
                }
                IconLabel {
                    objectName: "moveText"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/stat_icon.svg"
                    text: root.viewModel.moveText
                    iconSize: 28
                    largeText: true
                }
            }
            VideoPlayerControls {
                objectName: "sessionControls"
                width: parent.width
                isPlaying: root.viewModel.controls.running
                previousAction: () => root.viewModel.previous()
                previousDoubleTapAction: root.viewModel.previousHasDoubleTap ? () => root.viewModel.previousDoubleTapped() : null
                playPauseAction: () => root.viewModel.controls.playPause()
                nextAction: () => root.viewModel.next()
            }
        }
    }

    DialogLayer {
        active: root.viewModel.leaveDialogShown
        sourceComponent: LeaveSessionDialog { viewModel: root.viewModel }
    }
    DialogLayer {
        active: root.viewModel.controls.audioDialogShown
        sourceComponent: AudioSettingsDialog { controls: root.viewModel.controls }
    }
}
