import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The exercise: its phase, name, countdown and video, then its focus and move count over the player controls,
// or, with the instructions open, its cues. The back and sound buttons open their dialogs over it.
Rectangle {
    id: root
    required property WorkoutSessionViewModel viewModel
    readonly property int fadeDuration: 500

    color: "white"

    Column {
        anchors.fill: parent
        anchors.topMargin: 36

        Item {
            width: parent.width
            height: 96

            CircleIconButton {
                objectName: "exerciseBackButton"
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                iconSource: "assets/icon_arrow_back.svg"
                diameter: 40
                accessibleName: "Back"
                pressedByEscape: true
                onTapped: root.viewModel.exerciseBack()
            }
            InfoText {
                objectName: "blockLabel"
                anchors.centerIn: parent
                text: root.viewModel.blockLabel
                font: Theme.labelLarge
                color: Theme.kinuNavy
            }
            Column {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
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

        // The step's heading: the exercise and its time left ("Cat-Cow, 1 minute 31 seconds").
        Heading {
            objectName: "exerciseName"
            Accessible.name: text + ", " + timer.spokenTimeLeft
            announcesChanges: true
            width: parent.width - 48
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: root.viewModel.exerciseName
            font: Theme.headlineSmall
            color: Theme.kinuNavy
            wrapMode: Text.WordWrap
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

        // 375 high where the screen has the room, shorter where the controls below would cover it.
        CachedVideoPlayerWidget {
            width: parent.width
            height: Math.max(0, Math.min(375, bottom.y - parent.y - y - 8))
            videoUrl: root.viewModel.videoUrl
        }
    }

    Item {
        id: bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        height: 220

        InstructionsList {
            objectName: "instructions"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            instructions: root.viewModel.cues
            color: Theme.sessionBuilder
            opacity: root.viewModel.controls.instructionsShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
        }

        Column {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            spacing: 24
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
