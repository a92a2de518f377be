import QtQuick
import Kinu.Presentation
import Kinu.CommonWidgets
import Kinu.Features.ExercisePlayer
import Kinu.Features.Workout

// The preview of the coming exercise: "GET READY" (first) or "TAKE A REST" over the countdown, its name and video.
SessionFrame {
    id: root
    required property WorkoutSessionViewModel viewModel

    Column {
        anchors.fill: parent
        anchors.topMargin: 48
        spacing: 24

        SessionStepHeader {
            width: parent.width
            heading: root.viewModel.comingUpHeading
            spokenHeading: root.viewModel.comingUpHeading + ", next exercise " + root.viewModel.exerciseName
            seconds: root.viewModel.seconds
            onBackTapped: root.viewModel.comingUpBack()
            onNextTapped: root.viewModel.comingUpNext()
        }
        Column {
            width: parent.width
            spacing: 8
            InfoText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "NEXT EXERCISE"
                font: Theme.labelLarge
                color: Theme.bodyColor
            }
            InfoText {
                objectName: "comingUpName"
                width: parent.width - 48
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.exerciseName
                font: Theme.headlineMedium
                color: Theme.kinuNavy
                wrapMode: Text.WordWrap
            }
        }
        StepVideo {
            anchors.horizontalCenter: parent.horizontalCenter
            videoUrl: root.viewModel.videoUrl
            background: root.background
            room: parent.height - y - 16
        }
    }
}
