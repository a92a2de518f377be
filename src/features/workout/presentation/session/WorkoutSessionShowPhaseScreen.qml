import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// A phase's title before its first preview: "STARTING IN" over the countdown, and the phase's number and name.
SessionFrame {
    id: root
    required property WorkoutSessionViewModel viewModel

    Column {
        anchors.fill: parent
        anchors.topMargin: 48
        spacing: 48

        SessionStepHeader {
            width: parent.width
            heading: "STARTING IN"
            spokenHeading: "STARTING IN, " + root.viewModel.phaseTitle + " " + root.viewModel.phaseName
            seconds: root.viewModel.seconds
            onBackTapped: root.viewModel.phaseBack()
            onNextTapped: root.viewModel.phaseNext()
        }

        RoundedContainer {
            x: 24
            width: parent.width - 48
            height: 160
            accessibleName: phaseTitle.text + " " + phaseName.text

            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                InfoText {
                    id: phaseTitle
                    objectName: "phaseTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.viewModel.phaseTitle
                    font: Theme.labelLarge
                    color: Theme.sessionBuilderText
                }
                InfoText {
                    id: phaseName
                    objectName: "phaseName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.viewModel.phaseName
                    font: Theme.headlineMedium
                    color: Theme.kinuNavy
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
