import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Prescriptions

// The exercise playing: on a white panel over the prescriptions tint, the back button, its name card, the sound
// and info buttons, its countdown and video, then the player controls or, with the instructions open, its cues.
// In a compact window the video comes first: the panel starts near the top, the round buttons stand side by side,
// the countdown and the control bar are smaller. In an expanded one the content stands in the centred column and
// the video takes all the height its column leaves.
Item {
    id: root
    required property PrescriptionOverviewViewModel viewModel
    readonly property int fadeDuration: 500
    readonly property real sideMargin: Theme.compact ? 16 : 24

    Rectangle {
        anchors.fill: parent
        color: Theme.prescriptionsTint
    }

    PartlyRoundedRect {
        id: panel
        y: Theme.compact ? 16 : 80
        width: root.width
        height: root.height - y
        radius: 20
        roundBottom: false
        color: "white"
    }

    Column {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.maxContentWidth)
        anchors.top: panel.top
        anchors.bottom: footer.top
        anchors.topMargin: Theme.compact ? 8 : 24

        Item {
            width: parent.width
            height: Math.max(Theme.compact ? 56 : 96, nameBox.height + 8)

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
                onTapped: root.viewModel.back()
            }
            // Between the back button and the round buttons on the right, narrower on the smallest phones.
            RoundedContainer {
                id: nameBox
                x: Theme.compact ? backButton.x + backButton.width + 8 : (parent.width - width) / 2
                y: (parent.height - height) / 2
                width: Theme.compact ? roundButtons.x - 8 - x : Theme.fittedWidth(225, parent.width, 24 + 40 + 8)
                height: nameCard.implicitHeight + (Theme.compact ? 12 : 24)
                Column {
                    id: nameCard
                    x: 12
                    y: Theme.compact ? 6 : 12
                    width: nameBox.width - 24
                    spacing: Theme.compact ? 0 : 4
                    InfoText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "PRESCRIPTION"
                        font: Theme.labelSmall
                        color: Theme.prescriptionsText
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
                    }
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

        Item {
            width: parent.width
            height: root.viewModel.controls.instructionsShown ? 0 : timer.implicitHeight
            clip: true
            Behavior on height { NumberAnimation { duration: root.fadeDuration } }
            TimerText {
                id: timer
                anchors.horizontalCenter: parent.horizontalCenter
                seconds: root.viewModel.duration
                color: Theme.prescriptionsText
            }
        }

        // 375 high where the screen has the room, shorter where the controls (or the instructions, which take the
        // whole area below) would cover it; all the room there is in an expanded window.
        CachedVideoPlayerWidget {
            readonly property real room: controlsArea.y + (root.viewModel.controls.instructionsShown ? 0 : playerControls.y)
                                         - parent.y - y - 8
            width: parent.width
            height: Math.max(0, Theme.expanded ? room : Math.min(375, room))
            videoUrl: root.viewModel.videoUrl
        }
    }

    Item {
        id: controlsArea
        anchors.left: content.left
        anchors.right: content.right
        anchors.bottom: footer.top
        anchors.bottomMargin: Theme.compact ? 8 : 16
        // The instructions take only the lines they have, leaving the video the rest.
        height: root.viewModel.controls.instructionsShown ? Math.min(220, instructions.implicitHeight) : 220

        InstructionsList {
            id: instructions
            objectName: "instructions"
            anchors.fill: parent
            anchors.leftMargin: root.sideMargin
            anchors.rightMargin: root.sideMargin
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
            anchors.leftMargin: root.sideMargin
            anchors.rightMargin: root.sideMargin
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
            accent: Theme.prescriptionsText
        }
    }
}
