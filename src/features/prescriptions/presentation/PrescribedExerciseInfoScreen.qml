import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Prescriptions

// The exercise playing: on a white panel over the prescriptions tint, the back button, its name card, the sound
// and info buttons, its countdown and video, then the player controls or, with the instructions open, its cues.
Item {
    id: root
    required property PrescriptionOverviewViewModel viewModel
    readonly property int fadeDuration: 500

    Rectangle {
        anchors.fill: parent
        color: Theme.prescriptionsTint
    }

    PartlyRoundedRect {
        id: panel
        y: 80
        width: root.width
        height: root.height - y
        radius: 20
        roundBottom: false
        color: "white"
    }

    Column {
        anchors.left: panel.left
        anchors.right: panel.right
        anchors.top: panel.top
        anchors.bottom: footer.top
        anchors.topMargin: 24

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
                onTapped: root.viewModel.back()
            }
            // Between the back button and the round buttons on the right, narrower on the smallest phones.
            RoundedContainer {
                id: nameBox
                anchors.centerIn: parent
                width: Theme.fittedWidth(225, parent.width, 24 + 40 + 8)
                height: nameCard.implicitHeight + 24
                Column {
                    id: nameCard
                    x: 12
                    y: 12
                    width: nameBox.width - 24
                    spacing: 4
                    InfoText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "PRESCRIPTION"
                        font: Theme.labelSmall
                        color: Theme.prescriptions
                    }
                    // The screen's heading: the exercise and its time left ("Wall Angels, 1 minute 31 seconds").
                    Heading {
                        objectName: "exerciseName"
                        Accessible.name: text + ", " + timer.spokenTimeLeft
                        announcesChanges: true
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.viewModel.exerciseName
                        font: Theme.titleMedium
                        color: Theme.kinuNavy
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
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

        Item {
            width: parent.width
            height: root.viewModel.controls.instructionsShown ? 0 : timer.implicitHeight
            clip: true
            Behavior on height { NumberAnimation { duration: root.fadeDuration } }
            TimerText {
                id: timer
                anchors.horizontalCenter: parent.horizontalCenter
                seconds: root.viewModel.duration
                color: Theme.prescriptions
            }
        }

        // 300 high where the screen has the room, shorter where the controls (or the instructions, which take the
        // whole area below) would cover it.
        CachedVideoPlayerWidget {
            width: parent.width
            height: Math.max(0, Math.min(300, controlsArea.y + (root.viewModel.controls.instructionsShown ? 0 : playerControls.y)
                                                   - parent.y - y - 8))
            videoUrl: root.viewModel.videoUrl
        }
    }

    Item {
        id: controlsArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        anchors.bottomMargin: 16
        height: 220

        InstructionsList {
            objectName: "instructions"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            instructions: root.viewModel.cues
            color: Theme.prescriptions
            opacity: root.viewModel.controls.instructionsShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
        }

        VideoPlayerControls {
            id: playerControls
            objectName: "prescriptionControls"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            opacity: root.viewModel.controls.instructionsShown ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
            isPlaying: root.viewModel.controls.running
            previousAction: () => root.viewModel.previous()
            previousDoubleTapAction: () => root.viewModel.previousDoubleTapped()
            playPauseAction: () => root.viewModel.controls.playPause()
            nextAction: () => root.viewModel.next()
        }
    }

    PoweredByBottom {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60
        hasShadow: false
        backgroundColor: "white"
    }

    DialogLayer {
        active: root.viewModel.controls.audioDialogShown
        sourceComponent: AudioSettingsDialog {
            controls: root.viewModel.controls
            accent: Theme.prescriptions
        }
    }
}
